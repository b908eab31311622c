// Every text and control of the interface can be read over whatever the game
// shows behind it. Contrast is the ratio the web's accessibility guidelines
// define, from the relative luminance of sRGB colours: at least 4.5:1 for a
// text against what it stands on, at least 3:1 for what identifies a control
// (its icon or label against its face; a control with neither, its face
// against what surrounds it).
//
// The colours are read from the interface files as they ship: the prefabs in
// assets/prefabs/ui and the scenes' canvases. An image under an object is a
// plate (translucent plates are laid over one another), a sprite's own ink is
// its mean opaque colour times the image's tint, and the scene behind the
// interface is every opaque colour of the palette plus black and white; the
// worst of them counts.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>
#include <stb_image.h>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kRoot = DEFLECT_SOURCE_DIR;

double Linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double Luminance(const glm::vec3& c) { return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b); }
double Contrast(const glm::vec3& a, const glm::vec3& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
glm::vec3 Over(const glm::vec4& top, const glm::vec3& below) { return glm::vec3(top) * top.a + below * (1.0f - top.a); }

json ReadJson(const fs::path& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return json::parse(in);
}

glm::vec4 Vec4(const json& c) { return {c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), c[3].get<float>()}; }

// The mean colour of a sprite's opaque pixels (its ink), white for no sprite.
glm::vec3 SpriteInk(const json& spriteRef) {
    static std::map<std::string, glm::vec3> cache;
    if (!spriteRef.is_object() || !spriteRef.contains("asset")) return glm::vec3(1.0f);
    const std::string sprite = spriteRef["asset"].get<std::string>();
    if (auto it = cache.find(sprite); it != cache.end()) return it->second;
    const json file = ReadJson(kRoot / sprite);
    const std::string png = (kRoot / file["texture"].get<std::string>()).string();
    int w = 0, h = 0, n = 0;
    unsigned char* pixels = stbi_load(png.c_str(), &w, &h, &n, 4);
    if (!pixels) throw std::runtime_error("cannot read " + png);
    // The sprite's rectangle of the texture (x, y from the bottom-left), or all of it.
    int x0 = 0, y0 = 0, rw = w, rh = h;
    if (file.contains("rect"))
        x0 = file["rect"][0].get<int>(), y0 = file["rect"][1].get<int>(), rw = file["rect"][2].get<int>(),
        rh = file["rect"][3].get<int>();
    glm::dvec3 sum(0.0);
    double count = 0.0;
    for (int y = y0; y < y0 + rh; ++y)
        for (int x = x0; x < x0 + rw; ++x) {
            const unsigned char* p = pixels + 4 * ((h - 1 - y) * w + x);  // the file's rows run top down
            if (p[3] < 128) continue;
            sum += glm::dvec3(p[0], p[1], p[2]) / 255.0;
            count += 1.0;
        }
    stbi_image_free(pixels);
    const glm::vec3 ink = count > 0.0 ? glm::vec3(sum / count) : glm::vec3(1.0f);
    return cache[sprite] = ink;
}

const json* Component(const json& object, const char* type) {
    if (!object.is_object() || !object.contains("components")) return nullptr;
    for (const json& c : object["components"])
        if (c.is_object() && c.value("type", "") == type) return &c;
    return nullptr;
}

json Fields(const json* component) {
    return component && component->contains("fields") ? (*component)["fields"] : json::object();
}

// What an image shows: its tint times its sprite's ink.
glm::vec4 ImageColor(const json& image) {
    const json f = Fields(&image);
    const glm::vec4 tint = f.contains("color") ? Vec4(f["color"]) : glm::vec4(1.0f);
    return glm::vec4(glm::vec3(tint) * SpriteInk(f.value("sprite", json())), tint.a);
}

glm::vec4 TextColor(const json& text) {
    const json f = Fields(&text);
    return f.contains("color") ? Vec4(f["color"]) : glm::vec4(1.0f);
}

// True for an object stretched over its parent's whole rectangle (or more).
bool CoversParent(const json& object) {
    if (!object.contains("transform")) return false;
    const json& t = object["transform"];
    auto is = [&](const char* key, float x, float y) {
        return t.contains(key) && t[key][0].get<float>() == x && t[key][1].get<float>() == y;
    };
    const bool grows = !t.contains("sizeDelta") || (t["sizeDelta"][0].get<float>() >= 0.0f && t["sizeDelta"][1].get<float>() >= 0.0f);
    return is("anchorMin", 0.0f, 0.0f) && is("anchorMax", 1.0f, 1.0f) && grows && !t.contains("anchoredPosition");
}

bool IsControl(const json& object) {
    return Component(object, "Button") || Component(object, "Toggle") || Component(object, "Slider");
}

std::vector<json> Children(const json& object) {
    std::vector<json> out;
    if (object.is_object() && object.contains("children"))
        for (const json& child : object["children"])
            if (!child.contains("prefab")) out.push_back(child);  // a nested prefab is checked on its own
    return out;
}

struct Finding {
    std::string what;
    double ratio;
    double needed;
};

class ContrastWalk {
public:
    explicit ContrastWalk(std::vector<glm::vec3> backdrops) : backdrops_(std::move(backdrops)) {}

    void Walk(const json& object, const std::string& path, std::vector<glm::vec4> plates = {}) {
        const std::string name = path + "/" + object.value("name", std::string("?"));
        const json* image = Component(object, "Image");
        if (const json* text = Component(object, "Text"))
            findings.push_back({name + " (text)", Worst(TextColor(*text), plates), 4.5});
        if (IsControl(object)) CheckControl(object, image, name, plates);
        if (image) plates.push_back(ImageColor(*image));
        // On a canvas (the whole screen), a child image stretched over all of it
        // lies under every child after it.
        const bool screen = Component(object, "Canvas") != nullptr;
        for (const json& child : Children(object)) {
            Walk(child, name, plates);
            if (const json* cover = Component(child, "Image"); cover && screen && CoversParent(child))
                plates.push_back(ImageColor(*cover));
        }
    }

    std::vector<Finding> findings;

private:
    // The least contrast of `top` laid over `plates` against the plates alone, over every backdrop.
    double Worst(const glm::vec4& top, const std::vector<glm::vec4>& plates) const {
        double least = 1e9;
        for (const glm::vec3& backdrop : backdrops_) {
            glm::vec3 below = backdrop;
            for (const glm::vec4& p : plates) below = Over(p, below);
            least = std::min(least, Contrast(Over(top, below), below));
        }
        return least;
    }

    // A control's marks: the images and texts inside it, down to any control within it.
    static void Marks(const json& object, std::vector<std::pair<std::string, glm::vec4>>& out) {
        for (const json& child : Children(object)) {
            if (IsControl(child)) continue;
            const json* image = Component(child, "Image");
            const json* text = Component(child, "Text");
            if (image && ImageColor(*image).a > 0.0f) out.push_back({child.value("name", "?"), ImageColor(*image)});
            else if (text) out.push_back({child.value("name", "?"), TextColor(*text)});
            Marks(child, out);
        }
    }

    void CheckControl(const json& object, const json* image, const std::string& name,
                      const std::vector<glm::vec4>& plates) {
        const glm::vec4 face = image ? ImageColor(*image) : glm::vec4(0.0f);
        std::vector<std::pair<std::string, glm::vec4>> marks;
        Marks(object, marks);
        if (marks.empty()) {
            // An invisible hit area shows nothing of its own: what it covers is checked as what it is.
            if (face.a > 0.0f) findings.push_back({name + " (control face)", Worst(face, plates), 3.0});
            return;
        }
        std::vector<glm::vec4> underMarks = plates;
        if (face.a > 0.0f) underMarks.push_back(face);
        for (const auto& [mark, colour] : marks)
            findings.push_back({name + " (control mark " + mark + ")", Worst(colour, underMarks), 3.0});
    }

    std::vector<glm::vec3> backdrops_;
};

// Black, white and every opaque colour of the palette: what the scene can show behind the interface.
std::vector<glm::vec3> SceneBackdrops() {
    std::vector<glm::vec3> backdrops = {glm::vec3(0.0f), glm::vec3(1.0f)};
    const json palette = ReadJson(kRoot / "assets/settings/palette.asset");
    for (const json& entry : palette["fields"]["Materials"]) {
        const glm::vec4 c = Vec4(entry["color"]);
        if (c.a >= 1.0f) backdrops.push_back(glm::vec3(c));
    }
    return backdrops;
}

std::vector<Finding> Check(const json& root, const std::string& file) {
    ContrastWalk walk(SceneBackdrops());
    if (root.contains("objects"))
        for (const json& object : root["objects"]) walk.Walk(object, file);
    else
        walk.Walk(root, file);
    return walk.findings;
}

TEST(InterfaceContrast, TheRatioIsTheGuidelinesOne) {
    struct Case {
        glm::vec3 a, b;
        double ratio;
    };
    const Case cases[] = {
        {{1, 1, 1}, {0, 0, 0}, 21.0},
        {{0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, 1.0},
        {{1, 1, 1}, {0.22f, 0.74f, 0.38f}, 2.44},  // white on a light green
        {{1, 1, 1}, {0.4627f, 0.4627f, 0.4627f}, 4.54},  // #767676, the lightest grey that passes on white
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Contrast(c.a, c.b), c.ratio, 0.01);
        EXPECT_NEAR(Contrast(c.b, c.a), c.ratio, 0.01);
    }
}

// The walk finds each kind of fault in a small interface: a pale label on a
// light button, a caption with no plate over the scene, an icon that melts
// into its switch, a bare control face the scene swallows; and it sees the
// plates under a text: its parent's, and a sibling stretched over the screen.
TEST(InterfaceContrast, TheCheckCatchesUnreadablePairs) {
    const json fixture = json::parse(R"({"objects": [
      {"name": "Button", "components": [{"type": "Image", "fields": {"color": [0.22, 0.74, 0.38, 1]}}, {"type": "Button"}],
       "children": [{"name": "Label", "components": [{"type": "Text", "fields": {"text": "GO"}}]}]},
      {"name": "Caption", "components": [{"type": "Text", "fields": {"text": "POWER"}}]},
      {"name": "Switch", "components": [{"type": "Image", "fields": {"color": [0.3, 0.3, 0.3, 1]}}, {"type": "Toggle"}],
       "children": [{"name": "Icon", "components": [{"type": "Image", "fields": {"color": [0.4, 0.4, 0.4, 1]}}]}]},
      {"name": "Knob", "components": [{"type": "Image", "fields": {"color": [0.5, 0.5, 0.5, 0.5]}}, {"type": "Button"}]},
      {"name": "Plate", "components": [{"type": "Image", "fields": {"color": [0.05, 0.07, 0.12, 0.85]}}],
       "children": [{"name": "Readable", "components": [{"type": "Text", "fields": {"text": "OK"}}]}]},
      {"name": "Screen", "components": [{"type": "Canvas"}], "children": [
        {"name": "Dim", "transform": {"anchorMin": [0, 0], "anchorMax": [1, 1]},
         "components": [{"type": "Image", "fields": {"color": [0.05, 0.07, 0.12, 0.9]}}]},
        {"name": "Header", "components": [{"type": "Text", "fields": {"text": "WELL DONE"}}]}]},
      {"name": "Hit Area", "components": [{"type": "Image", "fields": {"color": [1, 1, 1, 0]}}, {"type": "Slider"}]}
    ]})");
    std::map<std::string, Finding> byName;
    for (const Finding& f : Check(fixture, "fixture")) byName[f.what] = f;
    ASSERT_EQ(byName.size(), 7u);  // two for the button, one for each text, mark and face, none for the hit area
    for (const char* bad : {"fixture/Button/Label (text)", "fixture/Button (control mark Label)",
                            "fixture/Caption (text)", "fixture/Switch (control mark Icon)", "fixture/Knob (control face)"}) {
        ASSERT_TRUE(byName.count(bad)) << bad;
        EXPECT_LT(byName[bad].ratio, byName[bad].needed) << bad;
    }
    EXPECT_NEAR(byName["fixture/Button/Label (text)"].ratio, 2.44, 0.01);
    EXPECT_GE(byName["fixture/Plate/Readable (text)"].ratio, 4.5);
    EXPECT_GE(byName["fixture/Screen/Header (text)"].ratio, 4.5);  // over the dim drawn before it
}

TEST(InterfaceContrast, EveryTextAndControlStandsOutFromWhatItStandsOn) {
    std::vector<fs::path> files = {kRoot / "assets/scenes/Main.scene", kRoot / "assets/scenes/Loading.scene"};
    for (const auto& entry : fs::directory_iterator(kRoot / "assets/prefabs/ui"))
        if (entry.path().extension() == ".prefab") files.push_back(entry.path());
    int texts = 0, controls = 0;
    for (const fs::path& file : files) {
        for (const Finding& f : Check(ReadJson(file), file.filename().string())) {
            (f.needed > 4.0 ? texts : controls) += 1;
            EXPECT_GE(f.ratio, f.needed) << f.what << ": " << f.ratio << ":1";
        }
    }
    // The walk really reads the interface (a renamed field would make it see nothing).
    EXPECT_GT(texts, 20);
    EXPECT_GT(controls, 10);
}

}  // namespace
