/*
 * Builds the records of one test worksheet as byte strings and appends them to the object list: a
 * sheet with four nets, eight placed parts, wires, buses, a junction, bus entries, module ports,
 * labels, texts, dashed lines and four power symbols. Bytes encodes words low byte first and texts
 * with a length byte, as PartData does for parts. Each absolute coordinate is shifted by (ox, oy).
 * Part records take their entries from the loaded drawing library, so that library must be loaded
 * before SceneObjects runs.
 */
#include "tests/editing/support/drawing_scene.h"

#include <string>
#include <string_view>

#include "tests/editing/support/drawing_parts.h"
#include "worksheet/object_list.h"

namespace drawing_test {
namespace {

using worksheet::ObjectKind;

// A chainable byte builder: each call appends and returns the builder, so a record is one
// expression ending in .data.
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

// Wraps PartData for the scene; only a non-empty field list turns on the field slots, so the other
// parts are written without them.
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
  // Placed(2, 4) is 2 | 4 << 5 = 0x82; the U2B part additionally sets 0x100, above the orientation
  // bits.
  return static_cast<std::uint16_t>(device | orientation << 5);
}

}  // namespace

std::vector<SceneObject> SceneObjects(int ox, int oy) {
  std::vector<SceneObject> scene;
  // A sheet with four nets, two on each edge.
  Bytes sheet;
  // Sheet position, size 120 x 80 and the net count 4, then the file name and sheet name; the four
  // nets follow, matching that count.
  sheet.Word(ox + 440).Word(oy + 40).Word(120).Word(80).Byte(4).Text("SUB1.SCH").Text("SUB1");
  // The net entries' two words are not shifted by ox and oy, unlike the scene's other coordinates.
  sheet.Word(11).Word(24).Byte(2).Text("IN");        // left, input, y + 20
  sheet.Word(11).Word(44).Byte(0).Text("CLK");       // left, unspecified
  sheet.Word(-34).Word(24).Byte(1).Text("OUT");      // right, output
  sheet.Word(-26).Word(64).Byte(3).Text("BI");       // right, bidirectional
  scene.push_back({ObjectKind::kSheet, sheet.data});

  scene.push_back(Part("BLOCK4", ox + 70, oy + 50, Placed(1, 0), "U1"));
  scene.push_back(Part("AMP", ox + 240, oy + 40, Placed(1, 0), "A1"));
  scene.push_back(Part("AMP", ox + 240, oy + 130, Placed(1, 1), "A2"));
  scene.push_back(Part("GATE4", ox + 330, oy + 60, Placed(1, 0), "U2A"));
  scene.push_back(Part("GATE4", ox + 330, oy + 150, Placed(2, 4) | 0x100, "U2B"));
  scene.push_back(Part("GRID", ox + 60, oy + 230, Placed(1, 2), "IC1"));
  scene.push_back(Part("TOPBOT", ox + 170, oy + 230, Placed(1, 3), "R1"));
  // These fields include a 40-character field and an empty one between filled ones; PartData pads
  // the remaining four slots with empty texts.
  scene.push_back(Part("TBR", ox + 330, oy + 250, Placed(1, 0), "R2",
                       {"FIELD ONE", std::string(40, 'L'), "", "F4"}));

  // The two wires meet at (200, 300), where the junction below sits; the two buses likewise share
  // the point (300, 320).
  scene.push_back({ObjectKind::kWire, Bytes().Word(ox + 20).Word(oy + 300).Word(ox + 200).Word(oy + 300).data});
  scene.push_back({ObjectKind::kWire, Bytes().Word(ox + 200).Word(oy + 300).Word(ox + 260).Word(oy + 330).data});
  scene.push_back({ObjectKind::kBus, Bytes().Word(ox + 20).Word(oy + 320).Word(ox + 300).Word(oy + 320).data});
  scene.push_back({ObjectKind::kBus, Bytes().Word(ox + 300).Word(oy + 320).Word(ox + 300).Word(oy + 200).data});
  scene.push_back({ObjectKind::kJunction, Bytes().Word(ox + 200).Word(oy + 300).data});
  scene.push_back({ObjectKind::kBusEntry, Bytes().Word(ox + 100).Word(oy + 310).Byte(0).data});  // wire "/"
  scene.push_back({ObjectKind::kBusEntry, Bytes().Word(ox + 130).Word(oy + 330).Byte(1).data});  // wire "\"
  scene.push_back({ObjectKind::kBusEntry, Bytes().Word(ox + 160).Word(oy + 310).Byte(2).data});  // bus "/"
  scene.push_back({ObjectKind::kBusEntry, Bytes().Word(ox + 190).Word(oy + 330).Byte(3).data});  // bus "\"

  scene.push_back({ObjectKind::kModulePort, Bytes().Word(ox + 440).Word(oy + 150).Word(0x1000 | 40).Text("DATA").data});
  scene.push_back({ObjectKind::kModulePort, Bytes().Word(ox + 440).Word(oy + 175).Word(0x3000 | 30).Text("Q").data});
  scene.push_back({ObjectKind::kModulePort, Bytes().Word(ox + 520).Word(oy + 150).Word(0x2000 | 30).Text("CK").data});
  scene.push_back({ObjectKind::kModulePort, Bytes().Word(ox + 520).Word(oy + 175).Word(0x8000 | 30).Text("EN").data});

  scene.push_back({ObjectKind::kLabel, Bytes().Word(ox + 30).Word(oy + 298).Word(1).Text("NET1").data});
  scene.push_back({ObjectKind::kLabel, Bytes().Word(ox + 20).Word(oy + 130).Word(-1).Text("VL").data});
  scene.push_back({ObjectKind::kText, Bytes().Word(ox + 240).Word(oy + 20).Word(2).Text("Hello").data});
  scene.push_back({ObjectKind::kText, Bytes().Word(ox + 30).Word(oy + 20).Word(1).Text("small text").data});
  scene.push_back({ObjectKind::kDashedLine, Bytes().Word(ox + 420).Word(oy + 220).Word(ox + 620).Word(oy + 220).data});
  scene.push_back({ObjectKind::kDashedLine, Bytes().Word(ox + 420).Word(oy + 230).Word(ox + 500).Word(oy + 300).data});

  // Power symbols: each type once, each side once.
  scene.push_back({ObjectKind::kPower, Bytes().Word(ox + 600).Word(oy + 60).Byte(0 | 0 << 2).Text("VCC").data});
  // The byte holds the type in its low two bits and the side from bit 2, so each type is paired
  // with one side: 3 | 3 << 2 is 15.
  scene.push_back({ObjectKind::kPower, Bytes().Word(ox + 600).Word(oy + 100).Byte(1 | 1 << 2).Text("GND").data});
  scene.push_back({ObjectKind::kPower, Bytes().Word(ox + 560).Word(oy + 250).Byte(2 | 2 << 2).Text("+5").data});
  scene.push_back({ObjectKind::kPower, Bytes().Word(ox + 580).Word(oy + 280).Byte(3 | 3 << 2).Text("-12").data});
  // Objects come out in push order, and AddScene keeps that order.
  return scene;
}

void AddScene(int ox, int oy) {
  // SceneObjects runs once here, and each object is appended in order through AddObject after
  // whatever the list already held.
  for (const SceneObject& object : SceneObjects(ox, oy)) {
    worksheet::AddObject(object.kind, object.data);
  }
}

}  // namespace drawing_test
