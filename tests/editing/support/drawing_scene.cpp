#include "tests/editing/support/drawing_scene.h"

#include <string>
#include <string_view>

#include "tests/editing/support/drawing_parts.h"
#include "worksheet/object_list.h"

namespace drawing_test {
namespace {

using worksheet::ObjectKind;

struct Bytes {
  std::vector<std::uint8_t> data;
  Bytes& Word(int value) {
    data.push_back(static_cast<std::uint8_t>(value & 0xFF));
    data.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
    return *this;
  }
  Bytes& Byte(int value) {
    data.push_back(static_cast<std::uint8_t>(value));
    return *this;
  }
  Bytes& Text(std::string_view text) {
    data.push_back(static_cast<std::uint8_t>(text.size()));
    data.insert(data.end(), text.begin(), text.end());
    return *this;
  }
};

SceneObject Part(std::string_view name, int x, int y, std::uint16_t placement,
                 std::string reference, std::vector<std::string> fields = {}) {
  PartRecord record;
  record.x = static_cast<std::int16_t>(x);
  record.y = static_cast<std::int16_t>(y);
  record.placement = placement;
  record.reference = std::move(reference);
  record.with_fields = !fields.empty();
  record.fields = std::move(fields);
  return {ObjectKind::kPart, PartData(name, record)};
}

// Placement: device in bits 0-4, orientation in bits 5-7.
constexpr std::uint16_t Placed(int device, int orientation) {
  return static_cast<std::uint16_t>(device | orientation << 5);
}

}  // namespace

std::vector<SceneObject> SceneObjects() {
  std::vector<SceneObject> scene;
  // A sheet with four nets, two on each edge.
  Bytes sheet;
  sheet.Word(440).Word(40).Word(120).Word(80).Byte(4).Text("SUB1.SCH").Text("SUB1");
  sheet.Word(11).Word(24).Byte(2).Text("IN");        // left, input, y + 20
  sheet.Word(11).Word(44).Byte(0).Text("CLK");       // left, unspecified
  sheet.Word(-34).Word(24).Byte(1).Text("OUT");      // right, output
  sheet.Word(-26).Word(64).Byte(3).Text("BI");       // right, bidirectional
  scene.push_back({ObjectKind::kSheet, sheet.data});

  scene.push_back(Part("BLOCK4", 70, 50, Placed(1, 0), "U1"));
  scene.push_back(Part("AMP", 240, 40, Placed(1, 0), "A1"));
  scene.push_back(Part("AMP", 240, 130, Placed(1, 1), "A2"));
  scene.push_back(Part("GATE4", 330, 60, Placed(1, 0), "U2A"));
  scene.push_back(Part("GATE4", 330, 150, Placed(2, 4) | 0x100, "U2B"));
  scene.push_back(Part("GRID", 60, 230, Placed(1, 2), "IC1"));
  scene.push_back(Part("TOPBOT", 170, 230, Placed(1, 3), "R1"));
  scene.push_back(Part("TBR", 330, 250, Placed(1, 0), "R2",
                       {"FIELD ONE", std::string(40, 'L'), "", "F4"}));

  scene.push_back({ObjectKind::kWire, Bytes().Word(20).Word(300).Word(200).Word(300).data});
  scene.push_back({ObjectKind::kWire, Bytes().Word(200).Word(300).Word(260).Word(330).data});
  scene.push_back({ObjectKind::kBus, Bytes().Word(20).Word(320).Word(300).Word(320).data});
  scene.push_back({ObjectKind::kBus, Bytes().Word(300).Word(320).Word(300).Word(200).data});
  scene.push_back({ObjectKind::kJunction, Bytes().Word(200).Word(300).data});
  scene.push_back({ObjectKind::kBusEntry, Bytes().Word(100).Word(310).Byte(0).data});  // wire "/"
  scene.push_back({ObjectKind::kBusEntry, Bytes().Word(130).Word(330).Byte(1).data});  // wire "\"
  scene.push_back({ObjectKind::kBusEntry, Bytes().Word(160).Word(310).Byte(2).data});  // bus "/"
  scene.push_back({ObjectKind::kBusEntry, Bytes().Word(190).Word(330).Byte(3).data});  // bus "\"

  scene.push_back({ObjectKind::kModulePort, Bytes().Word(440).Word(150).Word(0x1000 | 40).Text("DATA").data});
  scene.push_back({ObjectKind::kModulePort, Bytes().Word(440).Word(175).Word(0x3000 | 30).Text("Q").data});
  scene.push_back({ObjectKind::kModulePort, Bytes().Word(520).Word(150).Word(0x2000 | 30).Text("CK").data});
  scene.push_back({ObjectKind::kModulePort, Bytes().Word(520).Word(175).Word(0x8000 | 30).Text("EN").data});

  scene.push_back({ObjectKind::kLabel, Bytes().Word(30).Word(298).Word(1).Text("NET1").data});
  scene.push_back({ObjectKind::kLabel, Bytes().Word(20).Word(130).Word(-1).Text("VL").data});
  scene.push_back({ObjectKind::kText, Bytes().Word(240).Word(20).Word(2).Text("Hello").data});
  scene.push_back({ObjectKind::kText, Bytes().Word(30).Word(20).Word(1).Text("small text").data});
  scene.push_back({ObjectKind::kDashedLine, Bytes().Word(420).Word(220).Word(620).Word(220).data});
  scene.push_back({ObjectKind::kDashedLine, Bytes().Word(420).Word(230).Word(500).Word(300).data});

  // Power symbols: each type once, each side once.
  scene.push_back({ObjectKind::kPower, Bytes().Word(600).Word(60).Byte(0 | 0 << 2).Text("VCC").data});
  scene.push_back({ObjectKind::kPower, Bytes().Word(600).Word(100).Byte(1 | 1 << 2).Text("GND").data});
  scene.push_back({ObjectKind::kPower, Bytes().Word(560).Word(250).Byte(2 | 2 << 2).Text("+5").data});
  scene.push_back({ObjectKind::kPower, Bytes().Word(580).Word(280).Byte(3 | 3 << 2).Text("-12").data});
  return scene;
}

void AddScene() {
  for (const SceneObject& object : SceneObjects()) worksheet::AddObject(object.kind, object.data);
}

}  // namespace drawing_test
