/*
 * Feeds scene files to host::SceneManager and checks how each load ends. A file that is broken as
 * a whole fails its operation, logs one error and creates nothing; one with a bad component or
 * field logs one message and loads the rest; a good one passes its values on to its components.
 * Most texts come from memory under "mem/" paths, and two tests replace the runtime to read
 * fixture files from disk. A load needs a step of the runtime before its result can be checked,
 * and a LogCapture must exist before the load whose messages it collects.
 */
#include <gtest/gtest.h>

#include "../HostTestComponents.hpp"
#include "log/Log.hpp"
#include "platform/json/HostileInputs.hpp"
#include "scenes/SceneFile.hpp"
#include "json/JsonLimits.hpp"

using namespace hosttest;

namespace {

struct BadFile {
    const char* title;
    std::string text;
    // The logged error, after "Scene file 'mem/Bad.scene.json'".
    const char* error;
};

// GoogleTest prints a parameter through this operator. The title alone keeps the output readable,
// since some of the texts are hundreds of thousands of characters long.
std::ostream& operator<<(std::ostream& out, const BadFile& c) {
    return out << c.title;
}

// Its cases come from two lists: Cases, for files with the wrong structure, and HostileInputs at
// the end, for files beyond the parser's limits. In the latter, 128 levels of nesting are allowed,
// so in a row of opening brackets the 129th is the first one refused, which is why the expected
// place is column 129.
class MalformedSceneFile : public HostTest, public ::testing::WithParamInterface<BadFile> {};

// A good first object shows that nothing is created when a later part of the file is bad.
const std::string kGoodObject = R"({"id": 1, "name": "Fine", "components": [{"id": 2, "type": "Test.Recorder"}]})";

// The load is a Single one over a scene that is already there, so the test can tell a load that
// fails before it touches anything from one that unloads the old scene first and fails afterwards.
TEST_P(MalformedSceneFile, LogsTheFileAndThePlaceAndLoadsNothing) {
    host::SceneBuilder existing("Existing");
    existing.Add<Recorder>(existing.Object("Kept"));
    existing.Build();
    // Counted after the existing scene is built, so that an equal count later means that nothing
    // was added and nothing was lost.
    size_t objectsBefore = host::World::Current().ObjectCount();
    scenes->scenes["Bad"] = GetParam().text;
    Trace().clear();
    host::LogCapture cap;
    auto op = host::SceneManager::LoadSceneAsync("Bad", host::LoadSceneMode::Single);
    runtime->Step();
    ASSERT_TRUE(op->IsDone()) << GetParam().title;
    EXPECT_TRUE(op->Failed()) << GetParam().title;
    // Exactly one error: a bad file must not set off a series of follow-up messages.
    ASSERT_EQ(cap.Count(host::LogLevel::Error), 1u) << GetParam().title << "\n" << cap.Dump();
    std::string logged = cap.Entries().back().text;
    EXPECT_TRUE(logged.starts_with("Scene file 'mem/Bad.scene.json'")) << logged;
    // The expected text may be just a part of the message. The cycle cases use this to give only
    // "form a cycle.", which leaves open which object of the cycle is named.
    EXPECT_NE(logged.find(GetParam().error), std::string::npos) << GetParam().title << "\n" << logged;
    EXPECT_EQ(host::World::Current().ObjectCount(), objectsBefore) << GetParam().title;
    ASSERT_EQ(host::SceneManager::LoadedScenes().size(), 1u)
        << "a failed single load keeps the scenes it would replace";
    EXPECT_EQ(host::SceneManager::LoadedScenes()[0]->Name(), "Existing");
    // The existing scene keeps running during the step, so its Start, Update and LateUpdate calls
    // are left out of the comparison. An Awake from the Recorder in kGoodObject would remain and
    // fail the test.
    EXPECT_EQ(TraceWithout({"Start", "Update", "LateUpdate"}), "") << GetParam().title;
}

// The objects text goes in unchecked and brings its own brackets, so a case can also pass a list
// that is malformed.
std::string Scene(const std::string& objects) {
    return R"({"name": "Bad", "objects": )" + objects + "}";
}

// Objects 3..n, each the child of the one before it and 3 the child of n: every object's chain is long,
// which a check that follows each chain to its end takes quadratic time over.
std::string LongChainEndingInACycle(int n) {
    // With n = 5, object 3 gets the parent 5, object 4 the parent 3 and object 5 the parent 4. The
    // ids start at 3 because kGoodObject already uses 1 and 2, and a repeated id would be reported
    // instead of the cycle.
    std::string out = kGoodObject;
    for (int id = 3; id <= n; ++id)
        out += R"(, {"id": )" + std::to_string(id) + R"(, "parent": )" + std::to_string(id == 3 ? n : id - 1) + "}";
    return out;
}

// In the messages, "#1" is a position counted from zero: kGoodObject is #0 and the bad object
// follows it. The parent messages give the object's id instead, so the same second object appears
// there as "object 3".
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedSceneFile,
    ::testing::Values(
        BadFile{"truncated", R"({"name": "Bad", "objects": [)" + kGoodObject,
                "is not valid JSON: [json.exception.parse_error.101] parse error at line 1, column"},
        BadFile{"empty", "", "is not valid JSON"},
        BadFile{"not an object", "[1, 2, 3]", ": the document is not a JSON object."},
        BadFile{"no objects", R"({"name": "Bad"})", ": 'objects' is missing or not an array."},
        BadFile{"objects not a list", R"({"name": "Bad", "objects": {}})", ": 'objects' is missing or not an array."},
        BadFile{"an object that is no JSON object", Scene("[" + kGoodObject + ", 7]"),
                ": object #1 is not a JSON object."},
        BadFile{"no id", Scene("[" + kGoodObject + R"(, {"name": "A"}])"), ": object #1 has no integer 'id'."},
        BadFile{"id used twice", Scene("[" + kGoodObject + R"(, {"id": 1, "name": "A"}])"),
                ": object #1: the id 1 is used twice."},
        BadFile{"component id used by an object",
                Scene("[" + kGoodObject + R"(, {"id": 3, "components": [{"id": 1, "type": "Test.Recorder"}]}])"),
                ": object #1, component #0: the id 1 is used twice."},
        BadFile{"name not text", Scene("[" + kGoodObject + R"(, {"id": 3, "name": 5}])"),
                ": object #1: 'name' is not a string."},
        BadFile{"active not a boolean", Scene("[" + kGoodObject + R"(, {"id": 3, "active": "yes"}])"),
                ": object #1: 'active' is not a boolean."},
        BadFile{"parent missing", Scene("[" + kGoodObject + R"(, {"id": 3, "parent": 9}])"),
                ": object 3 has the parent id 9, which is no object of the file."},
        BadFile{"parent is a component", Scene("[" + kGoodObject + R"(, {"id": 3, "parent": 2}])"),
                ": object 3 has the parent id 2, which is no object of the file."},
        BadFile{"parents in a cycle", Scene("[" + kGoodObject + R"(, {"id": 3, "parent": 4}, {"id": 4, "parent": 3}])"),
                "form a cycle."},
        BadFile{"own parent", Scene("[" + kGoodObject + R"(, {"id": 3, "parent": 3}])"), "form a cycle."},
        BadFile{"a long chain of parents that ends in a cycle", Scene("[" + LongChainEndingInACycle(50000) + "]"),
                "form a cycle."},
        BadFile{"transform beyond the float range",
                Scene("[" + kGoodObject + R"(, {"id": 3, "transform": {"position": [1, 1e300, 2]}}])"),
                ": object #1: 'transform' needs 'position', 'rotation' and 'scale' as [x, y, z]."},
        BadFile{"transform with two numbers",
                Scene("[" + kGoodObject + R"(, {"id": 3, "transform": {"position": [1, 2]}}])"),
                ": object #1: 'transform' needs 'position', 'rotation' and 'scale' as [x, y, z]."},
        BadFile{"components not a list", Scene("[" + kGoodObject + R"(, {"id": 3, "components": {}}])"),
                ": object #1: 'components' is not an array."},
        BadFile{"component without type", Scene("[" + kGoodObject + R"(, {"id": 3, "components": [{"id": 4}]}])"),
                ": object #1, component #0 has no 'type'."},
        BadFile{"component without id",
                Scene("[" + kGoodObject + R"(, {"id": 3, "components": [{"type": "Test.Recorder"}]}])"),
                ": object #1, component #0 has no integer 'id'."},
        BadFile{"fields not an object",
                Scene("[" + kGoodObject +
                      R"(, {"id": 3, "components": [{"id": 4, "type": "Test.Recorder", "fields": [1]}]}])"),
                ": object #1, component #0: 'fields' is not an object."}));

// A mistake that is confined to one component or field, so the load goes on without it.
struct SoftError {
    const char* title;
    std::string components; // the components of object "A" (id 1); object "B" has id 2
    host::LogLevel level;
    const char* message;
};

std::ostream& operator<<(std::ostream& out, const SoftError& c) {
    return out << c.title;
}

class RecoverableSceneFileError : public HostTest, public ::testing::WithParamInterface<SoftError> {};

// Object "B" comes after the faulty "A" in the file, so its calls in the trace show that loading
// went on past the mistake.
TEST_P(RecoverableSceneFileError, IsLoggedWithThePlaceAndTheRestLoads) {
    AddScene("S", R"([{"id": 1, "name": "A", "components": )" + GetParam().components +
                      R"(}, {"id": 2, "name": "B", "components": [{"id": 21, "type": "Test.Recorder"}]}])");
    host::LogCapture cap;
    Load("S");
    EXPECT_TRUE(cap.Contains(GetParam().level, GetParam().message)) << GetParam().title << "\n" << cap.Dump();
    // Counts entries of every level, so a warning may not bring an error along with it, nor the
    // other way round.
    EXPECT_EQ(cap.Entries().size(), 1u) << cap.Dump();
    // Both objects are awake before either is enabled. A Recorder without a label is traced under
    // its object's name, so in the case that gives 'label' a number, the "A" here also shows that
    // the field stayed empty.
    EXPECT_EQ(TraceWithout({"Start", "Update", "LateUpdate"}), "A.Awake B.Awake A.OnEnable B.OnEnable")
        << GetParam().title;
}

// Each list holds a Recorder with id 11 that must survive the mistake, because the test expects
// the calls of "A" in every case. An unknown type or field is a warning, while a known field with
// an unusable value is an error. The bare 2 in the third reference case is the id of "B", so there
// it is the form that is refused, not the target.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecoverableSceneFileError,
    ::testing::Values(
        SoftError{"unknown component type",
                  R"([{"id": 10, "type": "Test.Nowhere"}, {"id": 11, "type": "Test.Recorder"}])",
                  host::LogLevel::Warning,
                  "Scene file 'mem/S.scene.json': object 'A' (id 1): unknown component type 'Test.Nowhere', skipped."},
        SoftError{"unknown field", R"([{"id": 11, "type": "Test.Recorder", "fields": {"labl": "x"}}])",
                  host::LogLevel::Warning,
                  ": object 'A', component 'Test.Recorder' (id 11): unknown field 'labl', skipped."},
        SoftError{"reference to a missing id",
                  R"([{"id": 11, "type": "Test.Recorder", "fields": {"deactivateOnAwake": {"ref": 99}}}])",
                  host::LogLevel::Error,
                  "Scene file 'mem/S.scene.json': object 'A', component 'Test.Recorder' (id 11), field "
                  "'deactivateOnAwake': no object or component with id 99."},
        SoftError{"reference that is no reference",
                  R"([{"id": 11, "type": "Test.Recorder", "fields": {"deactivateOnAwake": 2}}])", host::LogLevel::Error,
                  "field 'deactivateOnAwake': expected {\"ref\": id}, found 2."},
        SoftError{"live references only in clones",
                  R"([{"id": 11, "type": "Test.Recorder", "fields": {"deactivateOnAwake": {"live": [1, 1]}}}])",
                  host::LogLevel::Error, "field 'deactivateOnAwake': expected {\"ref\": id}"},
        SoftError{"value of the wrong type", R"([{"id": 11, "type": "Test.Recorder", "fields": {"label": 5}}])",
                  host::LogLevel::Error, "field 'label': expected a string, found number."}));

// Sets each field to a value that a careless conversion would change or lose, then writes the
// component out and reads the result into a second one.
TEST_F(HostTest, EveryFieldKindReadsAndWrites) {
    AddScene("S", R"([
        {"id": 1, "name": "A", "components": [{"id": 11, "type": "Test.Recorder"}, {"id": 12, "type": "Test.AllFields", "fields": {
            "flag": true, "number": -3, "big": 9007199254740993, "amount": 0.1, "precise": 0.30000000000000004,
            "text": "héllo \"quoted\"", "flavour": "Sour", "size": [1.5, 2], "offset": [1, 2, 3],
            "tint": [0.25, 0.5, 0.75], "picture": {"asset": "Pictures/cat.png"}, "object": {"ref": 2},
            "recorder": {"ref": 11}, "numbers": [1, 2, 3], "objects": [{"ref": 1}, null, {"ref": 2}],
            "nested": {"count": 4, "word": "four", "link": {"ref": 2}},
            "nestedList": [{"count": 1}, {"word": "two"}]}}]},
        {"id": 2, "name": "B"}])");
    host::LogCapture cap;
    Load("S");
    EXPECT_EQ(cap.Entries().size(), 0u) << cap.Dump();
    auto& f = Comp<AllFields>("A");
    auto* b = &Obj("B");
    EXPECT_TRUE(f.flag);
    EXPECT_EQ(f.number, -3);
    // This is 2^53 + 1, which a double cannot hold: a reader that went through double would give
    // 9007199254740992.
    EXPECT_EQ(f.big, 9007199254740993LL) << "64-bit integers keep every digit";
    EXPECT_EQ(f.amount, 0.1f);
    EXPECT_EQ(f.precise, 0.30000000000000004);
    EXPECT_EQ(f.text, "héllo \"quoted\"");
    EXPECT_EQ(f.flavour, Flavour::Sour);
    EXPECT_EQ(f.size, (host::Vector2{1.5f, 2}));
    EXPECT_EQ(f.offset, (host::Vector3{1, 2, 3}));
    // The file gives three numbers for the tint; the alpha left out reads as 1, and writing gives
    // all four.
    EXPECT_EQ(f.tint, (host::Color{0.25f, 0.5f, 0.75f, 1}));
    EXPECT_EQ(f.picture.path, "Pictures/cat.png");
    EXPECT_EQ(f.object.Get(), b);
    EXPECT_EQ(f.recorder.Get(), &Comp("A"));
    EXPECT_EQ(f.numbers, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(f.objects.size(), 3u);
    EXPECT_EQ(f.objects[0].Get(), &Obj("A"));
    // A null in the list keeps its place as an unassigned reference, so the entry after it stays
    // at index 2.
    EXPECT_FALSE(f.objects[1].IsAssigned());
    EXPECT_EQ(f.objects[2].Get(), b);
    EXPECT_EQ(f.nested.count, 4);
    EXPECT_EQ(f.nested.link.Get(), b);
    ASSERT_EQ(f.nestedList.size(), 2u);
    EXPECT_EQ(f.nestedList[1].word, "two");

    // Written back through the same list: floats in their shortest form, references outside the
    // written subtree as live handles.
    auto written = host::GetFields(f);
    // Written by way of a plain double, the float 0.1f would come out as 0.10000000149011612.
    EXPECT_EQ(written["amount"].dump(), "0.1");
    EXPECT_EQ(written["tint"].dump(), "[0.25,0.5,0.75,1.0]");
    EXPECT_EQ(written["flavour"], "Sour");
    EXPECT_EQ(written["picture"].dump(), R"({"asset":"Pictures/cat.png"})");
    // A live handle is good only for passing fields between components in the running program. The
    // scene loader refuses that form, as the case "live references only in clones" shows.
    EXPECT_EQ(written["object"], host::RefTo(b));
    EXPECT_EQ(written["objects"][1], nullptr);
    EXPECT_EQ(written["nested"]["word"], "four");

    // The copy belongs to no scene and there is no file whose ids could be looked up, so its
    // references can be resolved only through the live handles.
    AllFields copy;
    host::LogCapture quiet;
    host::SetFields(copy, written);
    EXPECT_EQ(quiet.Entries().size(), 0u) << quiet.Dump();
    EXPECT_EQ(copy.object.Get(), b);
    EXPECT_EQ(copy.text, f.text);
    EXPECT_EQ(copy.big, f.big);
}

// The value is raw JSON, so a text value carries its own quotes: "\"7\"" is a string, not a
// number.
struct BadValue {
    const char* field;
    std::string value;
    const char* error;
};

TEST_F(HostTest, BadFieldValuesKeepTheirDefaults) {
    // Two cases depend on the width of the field: 3000000000 is above the int maximum of
    // 2147483647, and 1e39 is above the float maximum of about 3.4e38. Both are valid JSON numbers
    // that fit a double, so only the field is refused, whereas 1e999 among the HostileInputs fails
    // the whole file.
    const BadValue cases[] = {
        {"number", "2.5", "expected an integer, found number"},
        {"number", "3000000000", "the number is out of range"},
        {"number", "\"7\"", "expected an integer, found string"},
        {"flag", "1", "expected a boolean, found number"},
        {"amount", "\"lots\"", "expected a number, found string"},
        {"amount", "1e39", "the number is out of range"}, // beyond the float range
        {"flavour", "\"Bitter\"", "'Bitter' is not a value of the enumeration"},
        {"offset", "[9, 9]", "expected an array of 3 numbers, found array"},
        {"offset", "[9, 9, \"z\"]", "expected a number, found string"},
        {"numbers", "[1, \"two\"]", "expected an integer, found string"},
        {"picture", "\"cat.png\"", "expected {\"asset\": path}, found string"},
        {"recorder", "{\"ref\": 1}", "the referenced A is not of the field's type"},
        {"nested", "5", "expected an object, found number"},
    };
    AddScene("S", R"([{"id": 1, "name": "A", "components": [{"id": 12, "type": "Test.AllFields"}]}])");
    Load("S");
    for (auto& c : cases) {
        // The raw string ends just after the quote that opens the field's name, and the next piece
        // starts with the quote that closes it.
        AddScene("T", R"([{"id": 1, "name": "A", "components": [{"id": 12, "type": "Test.AllFields", "fields": {")" +
                          std::string(c.field) + "\": " + c.value + "}}]}]");
        host::LogCapture cap;
        auto& scene = Load("T");
        // Scenes "S" and "T" both name their object "A", so the component is taken from the scene
        // that Load returned and not looked up by name.
        auto* f = scene.RootObjects()[0]->GetComponent<AllFields>();
        EXPECT_TRUE(cap.Contains(host::LogLevel::Error, std::string("component 'Test.AllFields' (id 12), field '") +
                                                            c.field + "': " + c.error))
            << c.field << " = " << c.value << "\n"
            << cap.Dump();
        // These defaults are checked in every case, not just for the field at fault, so a bad
        // value may not disturb its neighbours either.
        EXPECT_EQ(f->number, 7);
        EXPECT_FALSE(f->flag);
        EXPECT_EQ(f->amount, 0.5f);
        EXPECT_EQ(f->flavour, Flavour::Plain);
        // In the case [9, 9, "z"] two good numbers come before the bad one; the vector must not
        // keep them.
        EXPECT_EQ(f->offset, (host::Vector3{0, 0, 0})) << c.field << " = " << c.value;
        // The same holds for a list: [1, "two"] must not leave the 1 behind.
        EXPECT_TRUE(f->numbers.empty());
        EXPECT_FALSE(f->recorder.IsAssigned());
        // The unload is asynchronous, so a step runs before the next pass loads "T" again.
        host::SceneManager::UnloadSceneAsync(&scene);
        runtime->Step();
    }
}

TEST_F(HostTest, SceneFileTransformAndObjectSettings) {
    host::RuntimeOptions o;
    // The old runtime has to go first: assigning the result of make_unique would build the new one
    // while the old one still existed.
    runtime.reset();
    o.appSceneFolder = std::string(ORLIND_SOURCE_DIR) + "/tests/fixtures/scenes";
    runtime = std::make_unique<host::Runtime>(o);
    auto op = host::SceneManager::LoadSceneAsync("Good");
    runtime->Step();
    ASSERT_TRUE(op->IsDone() && !op->Failed()) << op->ErrorText();
    auto& root = Obj("Root");
    EXPECT_EQ(root.Layer(), 5);
    EXPECT_EQ(root.Tag(), "Player");
    EXPECT_EQ(root.LocalPosition(), (host::Vector3{1, 2, 3}));
    EXPECT_EQ(root.LocalScale(), (host::Vector3{2, 2, 2}));
    EXPECT_NEAR(root.LocalEulerAngles().z, 90, 1e-4);
    auto child = root.Find("Child")->Position();
    EXPECT_NEAR(child.x, 1, 1e-5);
    // A child one unit along the parent's x axis ends up here: scaled by 2 it is at (2, 0), turned
    // 90 degrees about z at (0, 2), and the parent's position (1, 2) brings it to (1, 4).
    EXPECT_NEAR(child.y, 4, 1e-5) << "the parent's scale and rotation apply to the child's placement";
    EXPECT_EQ(op->scene->Path(), o.appSceneFolder + "/Good.scene.json");
}

TEST_F(HostTest, FixtureFilesThatAreBadLoadNothing) {
    struct Case {
        const char* name;
        const char* error;
    };
    // Ended before the new one is made, so that two runtimes never overlap.
    runtime.reset();
    host::RuntimeOptions o;
    o.appSceneFolder = std::string(ORLIND_SOURCE_DIR) + "/tests/fixtures/scenes";
    runtime = std::make_unique<host::Runtime>(o);
    for (const Case& c :
         {Case{"Truncated", " is not valid JSON: [json.exception.parse_error.101] parse error at line 4"},
          Case{"NotAScene", ": the document is not a JSON object."},
          Case{"MissingParent", ": object 3 has the parent id 7, which is no object of the file."}}) {
        host::LogCapture cap;
        auto op = host::SceneManager::LoadSceneAsync(c.name);
        runtime->Step();
        EXPECT_TRUE(op->Failed()) << c.name;
        EXPECT_TRUE(cap.Contains(host::LogLevel::Error,
                                 "Scene file '" + o.appSceneFolder + "/" + c.name + ".scene.json'" + c.error))
            << cap.Dump();
        // The new runtime starts with no scene and is shared by all the cases, so the count must
        // be zero after each one, and anything left over from an earlier case would show as well.
        EXPECT_EQ(host::World::Current().ObjectCount(), 0u);
        EXPECT_TRUE(host::SceneManager::LoadedScenes().empty());
    }
}

// Puts the fields text unchecked into a component of a second object, so that doubled members and
// ill-formed bytes reach the parser as they are. The ids 3 and 4 keep clear of the 1 and 2 in
// kGoodObject.
std::string WithFields(const std::string& fields) {
    return Scene("[" + kGoodObject + R"(, {"id": 3, "components": [{"id": 4, "type": "Test.AllFields", "fields": )" +
                 fields + "}]}]");
}

// Beyond the scene file's limits: refused whole, with the place, before anything is created.
INSTANTIATE_TEST_SUITE_P(
    HostileInputs, MalformedSceneFile,
    ::testing::Values(BadFile{"100,000-deep arrays", std::string(100000, '[') + std::string(100000, ']'),
                              "is not valid JSON: the values nest deeper than 128 levels (at line 1, column 129)"},
                      BadFile{"100,000-deep objects in a field", WithFields(hostile::DeepObjects(100000)),
                              "is not valid JSON: the values nest deeper than 128 levels"},
                      BadFile{"1e999", WithFields(R"({"precise": 1e999})"),
                              "is not valid JSON: the number 1e999 is beyond the range of a double (at line 1, column"},
                      BadFile{"-1e999", WithFields(R"({"amount": -1e999})"),
                              "is not valid JSON: the number -1e999 is beyond the range of a double"},
                      BadFile{"invalid UTF-8 in a key", WithFields("{\"te\xffxt\": 1}"), "ill-formed UTF-8 byte"},
                      BadFile{"invalid UTF-8 in a value", WithFields("{\"text\": \"\xc3\x28\"}"),
                              "ill-formed UTF-8 byte"},
                      BadFile{"a field given twice", WithFields(R"({"text": "a", "text": "b"})"),
                              "the member 'text' is given twice"}));

// Built in the test, not at start-up: every test of this program would build it.
TEST_F(HostTest, ASceneFileBeyondTheSizeLimitIsRefusedUnread) {
    // One byte over the limit, the smallest size that must be refused: 128 * 1024 * 1024 is
    // 134217728, so the text has 134217729 bytes.
    scenes->scenes["Big"] = hostile::OfSize(host::json_limits::SceneFile.maxBytes + 1);
    host::LogCapture cap;
    auto op = host::SceneManager::LoadSceneAsync("Big");
    runtime->Step();
    EXPECT_TRUE(op->Failed());
    // The expected message spells out both sizes, so a change to SceneFile.maxBytes needs a change
    // here too.
    EXPECT_TRUE(cap.Contains(host::LogLevel::Error, "Scene file 'mem/Big.scene.json' is not valid JSON: it has "
                                                    "134217729 bytes, more than the 134217728 a scene file may have"))
        << cap.Dump();
    EXPECT_EQ(host::World::Current().ObjectCount(), 0u);
}

} // namespace
