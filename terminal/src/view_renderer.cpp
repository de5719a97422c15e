#include "terminal/view_renderer.hpp"

#include "terminal/view_kind.hpp"
#include "terminal/view_layout.hpp"

#include <algorithm>

namespace quorvex {

int alignedX(NSTextAlignment alignment, const Rect& area, int width) {
    switch (alignment) {
    case NSTextAlignmentCenter:
        return area.x + std::max(0, (area.width - width) / 2);
    case NSTextAlignmentRight:
        return area.x + std::max(0, area.width - width);
    default:
        return area.x;
    }
}

ViewRenderer::ViewRenderer(CellGrid& grid, const TerminalTheme& theme,
                           const InteractionState& state, FrameMap* frame, int animationStep)
    : grid_(grid), theme_(theme), state_(state), frame_(frame), animationStep_(animationStep) {}

bool ViewRenderer::focused(const NSObject& object) const {
    return frame_ != nullptr && state_.isFocused(object);
}

void ViewRenderer::addHotspot(const Rect& area, HotspotRole role,
                              const std::shared_ptr<NSObject>& target, NSInteger row) {
    if (frame_ != nullptr && target) {
        frame_->addHotspot(area, role, target, row);
    }
}

void ViewRenderer::addControlHotspot(UIView& view, const Rect& area) {
    if (view.isUserInteractionEnabled()) {
        addHotspot(area, HotspotRole::Control, view.sharedAs<UIView>());
    }
}

void ViewRenderer::markAnimating() {
    if (frame_ != nullptr) {
        frame_->animating = true;
    }
}

void ViewRenderer::draw(UIView& view, const Rect& area) {
    if (view.isHidden() || area.width <= 0 || area.height <= 0) {
        return;
    }
    ClipScope clip(grid_, area);
    drawBackground(view, area);
    if (const ViewKind* kind = viewKindOf(view)) {
        if (kind->draw != nullptr) {
            kind->draw(*this, view, area);
        }
        return;
    }
    for (const auto& [subview, rect] : view_layout::arrangeSubviews(view, area)) {
        draw(*subview, rect);
    }
}

void ViewRenderer::drawBackground(const UIView& view, const Rect& area) {
    const auto background = view.backgroundColor();
    if (!background) {
        return;
    }
    const Color color = theme_.color(*background);
    if (!color.isDefault) {
        grid_.fill(area, Style{{}, color, kAttrNone});
    } else if (!theme_.colorsEnabled() && view.layer().cornerRadius > 0) {
        grid_.fill(area, Style{{}, {}, kAttrReverse});
    }
}

} // namespace quorvex
