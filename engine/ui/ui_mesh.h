// The geometry a UI graphic gives to be drawn: quads and triangles in the graphic's own space
// (canvas units from its pivot, y up), turned into screen pixels (y down) as they are added,
// with an optional rounded-rectangle mask that the shader cuts with smooth edges.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "engine/base/rect.h"

namespace engine {

class FontAtlas;

struct UiVertex {
  glm::vec2 position{0.0f};
  glm::vec2 uv{0.0f};
  glm::vec4 color{1.0f};
  // From the mask's centre, in screen pixels
  glm::vec2 local{0.0f};
  // The mask: half width, half height, corner radius and ring width in pixels; a ring width of
  // 0 fills, and a half width of 0 turns the mask off
  glm::vec4 shape{0.0f};
};

// What a run of vertices samples: white, a content image by name, or a font atlas
struct UiTexture {
  std::string image;
  const FontAtlas* font = nullptr;

  friend bool operator==(const UiTexture&, const UiTexture&) = default;
};

// A rounded rectangle in local units that cuts what is drawn; a ring keeps only a band inside
// its edge
struct UiMask {
  Rect box;
  float radius = 0.0f;
  float ring = 0.0f;
};

class UiMesh {
 public:
  // Screen pixels = offset + scale * local point
  UiMesh(glm::vec2 offset, glm::vec2 scale, glm::vec4 tint = glm::vec4(1.0f),
         float pixelsPerUnit = 1.0f);

  // Changing the texture starts a new run
  void SetTexture(UiTexture texture);
  // uv (0,0) at the rect's lower-left corner and (1,1) at its upper right unless given
  void AddQuad(const Rect& rect, glm::vec4 color, const Rect& uv = {0.0f, 0.0f, 1.0f, 1.0f},
               const UiMask* mask = nullptr);
  void AddTriangle(const glm::vec2 (&points)[3], glm::vec4 color, const UiMask* mask = nullptr);

  // Screen pixels per canvas unit of the canvas, for choosing a glyph atlas
  float pixelsPerUnit() const { return pixelsPerUnit_; }

  struct Run {
    UiTexture texture;
    std::vector<UiVertex> vertices;
  };
  const std::vector<Run>& runs() const { return runs_; }
  std::vector<Run>& runs() { return runs_; }

 private:
  UiVertex Vertex(glm::vec2 point, glm::vec2 uv, glm::vec4 color, const UiMask* mask) const;
  std::vector<UiVertex>& Current();

  glm::vec2 offset_;
  glm::vec2 scale_;
  glm::vec4 tint_;
  float pixelsPerUnit_;
  UiTexture texture_;
  std::vector<Run> runs_;
};

// A graphic that fills its own geometry; `rect` is its rectangle in its own space
class UiMeshSource {
 public:
  virtual ~UiMeshSource() = default;
  virtual void PopulateMesh(UiMesh& mesh, const Rect& rect) = 0;
};

}  // namespace engine
