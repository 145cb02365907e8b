#pragma once
// A drawing target for tests: it draws nothing and keeps every call, with the
// colour, line type and line width in force when it was made, so that a test can
// ask whether a text was drawn at a point or a line was drawn in a colour.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/draw_target.h"
#include "base/image.h"

namespace velmaroon {

struct DrawOp {
    enum Kind { MoveTo, Line, Box, Circle, Text, DrawImage, SetColour, SetBackColour, SetLineType, SetLineWidth };
    Kind kind;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // Line: from (x1, y1) to (x2, y2); MoveTo, Box: (x1, y1)
                                         // is the position, (x2, y2) the corner; Circle: centre
    int radius = 0;                      // Circle; Box: rounding
    bool filled = false;                 // Box, Circle
    int value = 0;                       // Set*: the new value; DrawImage: the flags
    std::string text;                    // Text
    std::uint32_t colour = 0;            // colour in force
    std::uint32_t backColour = 0;        // background colour in force
    int lineType = 0;                    // line type in force
    LineWidth lineWidth = LineWidth::Normal;
    int imageKind = 0;  // DrawImage
};

class RecordingTarget : public DrawTarget {
public:
    std::vector<DrawOp> ops;

    void moveTo(int x, int y) override {
        position_ = {x, y};
        push(DrawOp::MoveTo).x1 = x, ops.back().y1 = y;
    }
    void line(int x1, int y1, int x2, int y2) override {
        DrawOp& op = push(DrawOp::Line);
        op.x1 = x1, op.y1 = y1, op.x2 = x2, op.y2 = y2;
        position_ = {x2, y2};
    }
    void box(int x, int y, int rounding, bool filled) override {
        DrawOp& op = push(DrawOp::Box);
        op.x1 = position_.x, op.y1 = position_.y, op.x2 = x, op.y2 = y, op.radius = rounding, op.filled = filled;
    }
    void circle(int radius, bool filled) override {
        DrawOp& op = push(DrawOp::Circle);
        op.x1 = position_.x, op.y1 = position_.y, op.radius = radius, op.filled = filled;
    }
    void text(std::string_view bytes) override {
        DrawOp& op = push(DrawOp::Text);
        op.x1 = position_.x, op.y1 = position_.y, op.text = std::string(bytes);
    }
    void drawImage(const Image& image, int flags) override {
        DrawOp& op = push(DrawOp::DrawImage);
        op.x1 = position_.x, op.y1 = position_.y, op.value = flags, op.imageKind = imageKind(image);
    }
    void setColour(std::uint32_t rgb) override {
        colour_ = rgb;
        push(DrawOp::SetColour).value = int(rgb);
    }
    std::uint32_t colour() const override { return colour_; }
    void setBackColour(std::uint32_t rgb) override {
        backColour_ = rgb;
        push(DrawOp::SetBackColour).value = int(rgb);
    }
    void setLineType(int type) override {
        lineType_ = type;
        push(DrawOp::SetLineType).value = type;
    }
    void setLineWidth(LineWidth width) override {
        lineWidth_ = width;
        push(DrawOp::SetLineWidth).value = int(width);
    }

    DevicePoint position() const { return position_; }

    // The operations of one kind, in order.
    std::vector<DrawOp> all(DrawOp::Kind kind) const {
        std::vector<DrawOp> out;
        std::copy_if(ops.begin(), ops.end(), std::back_inserter(out),
                     [kind](const DrawOp& op) { return op.kind == kind; });
        return out;
    }
    // True when a line joins the two points, in either direction.
    bool hasLine(int x1, int y1, int x2, int y2) const {
        return std::any_of(ops.begin(), ops.end(), [&](const DrawOp& op) {
            return op.kind == DrawOp::Line && ((op.x1 == x1 && op.y1 == y1 && op.x2 == x2 && op.y2 == y2) ||
                                               (op.x1 == x2 && op.y1 == y2 && op.x2 == x1 && op.y2 == y1));
        });
    }
    void clear() { ops.clear(); }

private:
    DrawOp& push(DrawOp::Kind kind) {
        DrawOp op;
        op.kind = kind;
        op.colour = colour_;
        op.backColour = backColour_;
        op.lineType = lineType_;
        op.lineWidth = lineWidth_;
        ops.push_back(op);
        return ops.back();
    }

    DevicePoint position_;
    std::uint32_t colour_ = 0;
    std::uint32_t backColour_ = 0xFFFFFF;
    int lineType_ = 0;
    LineWidth lineWidth_ = LineWidth::Normal;
};

}  // namespace velmaroon
