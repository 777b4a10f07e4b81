#pragma once

#include <string>

#include "platform/audio/audio_source.h"
#include "platform/math/vec3.h"
#include "platform/render/color.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

// The pieces the screen interface is put together from: places on the screen, the
// interface's colours, and a builder of its widgets.
namespace roam::screen {

using platform::AudioSource;
using platform::Button;
using platform::Color;
using platform::Image;
using platform::ImageType;
using platform::Object;
using platform::RectTransform;
using platform::Ref;
using platform::Slider;
using platform::Text;
using platform::TextAnchor;
using platform::Vec2;
using platform::World;

// Anchors of the parent's rectangle, (0,0) bottom-left .. (1,1) top-right.
inline constexpr Vec2 kBottomLeft{0, 0};
inline constexpr Vec2 kBottomRight{1, 0};
inline constexpr Vec2 kTopLeft{0, 1};
inline constexpr Vec2 kTop{0.5f, 1};
inline constexpr Vec2 kTopRight{1, 1};
inline constexpr Vec2 kCentre{0.5f, 0.5f};
inline constexpr Vec2 kBottom{0.5f, 0};

// The "on" light of a toggle button, along its top edge above the caption.
inline constexpr Vec2 kLampSize{36, 8};
inline constexpr Vec2 kLampOffset{0, -6};

inline const Color kMeterColour(1.0f, 0.78f, 0.2f, 0.9f);
inline const Color kOnColour(0.3f, 0.9f, 0.4f, 0.9f);
inline const Color kOffColour(0.8f, 0.3f, 0.3f, 0.9f);

class InterfaceBuilder {
 public:
  explicit InterfaceBuilder(World& world) : world_(world) {}

  // An empty group filling its parent.
  Object& Group(Object& parent, std::string name) {
    Object& group = world_.CreateObject(std::move(name), &parent);
    group.AddComponent<RectTransform>().Stretch();
    return group;
  }

  Object& Widget(Object& parent, std::string name, Vec2 anchor, Vec2 size, Vec2 offset) {
    Object& widget = world_.CreateObject(std::move(name), &parent);
    widget.AddComponent<RectTransform>().Place(anchor, size, offset);
    return widget;
  }

  Text& Label(Object& parent, std::string name, std::string text, int fontSize = 22) {
    Object& object = Group(parent, std::move(name));
    Text& label = object.AddComponent<Text>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.alignment = TextAnchor::MiddleCenter;
    label.color = Color::White();
    return label;
  }

  Image& Picture(Object& parent, std::string name, Vec2 anchor, Vec2 size, Vec2 offset,
                 Color color) {
    Image& image = Widget(parent, std::move(name), anchor, size, offset).AddComponent<Image>();
    image.color = color;
    return image;
  }

  Image& Meter(Object& parent, std::string name, Vec2 anchor, Vec2 size, Vec2 offset, Color color) {
    Image& image = Picture(parent, std::move(name), anchor, size, offset, color);
    image.type = ImageType::Filled;
    return image;
  }

  // A button that calls `click` when tapped ("GameManager.ToggleMap").
  Button& Tap(Object& parent, std::string name, std::string caption, std::string click, Vec2 anchor,
              Vec2 offset, Vec2 size = Vec2(150, 70)) {
    Button& button = Plain(parent, std::move(name), std::move(caption), anchor, offset, size);
    button.onClick.AddListener(std::move(click));
    return button;
  }

  // A button held down: `down` when the press begins, `up` when it ends.
  Button& Hold(Object& parent, std::string name, std::string caption, std::string down,
               std::string up, Vec2 anchor, Vec2 offset, Vec2 size = Vec2(150, 110)) {
    Button& button = Plain(parent, std::move(name), std::move(caption), anchor, offset, size);
    button.onPointerDown.AddListener(std::move(down));
    button.onPointerUp.AddListener(std::move(up));
    return button;
  }

  // The small "on" light at the top of a toggle button.
  Image& Lamp(Button& button, std::string name) {
    return Picture(button.object(), std::move(name), kTop, kLampSize, kLampOffset, kOnColour);
  }

  // A group of its own holding one toggle button with its lamp (the button at `offset` from
  // the bottom-left corner); returns the lamp.
  Object& ToggleGroup(Object& parent, std::string name, Ref<Object>& group, std::string caption,
                      std::string click, Vec2 offset, std::string lamp) {
    Object& holder = Group(parent, std::move(name));
    group = &holder;
    Button& button = Tap(holder, holder.name + "Button", std::move(caption), std::move(click),
                         kBottomLeft, offset, Vec2(140, 70));
    return Lamp(button, std::move(lamp)).object();
  }

  Slider& Bar(Object& parent, std::string name, Vec2 anchor, Vec2 size, Vec2 offset, float min,
              float max, bool withLabel) {
    Object& object = Widget(parent, std::move(name), anchor, size, offset);
    object.AddComponent<Image>().color = Color(0, 0, 0, 0.45f);
    Slider& slider = object.AddComponent<Slider>();
    slider.SetRange(min, max);
    if (withLabel) Label(object, "Label", "", 20);
    return slider;
  }

  // A bar that only shows a value (a health bar): drawn filled, and the player cannot drag it.
  Slider& Gauge(Object& parent, std::string name, Vec2 anchor, Vec2 size, Vec2 offset, float min,
                float max, bool withLabel) {
    Slider& gauge = Bar(parent, std::move(name), anchor, size, offset, min, max, withLabel);
    gauge.interactable = false;
    return gauge;
  }

  Object& Marker(Object& parent, std::string name, Vec2 anchor, Vec2 offset) {
    return Widget(parent, std::move(name), anchor, Vec2(1, 1), offset);
  }

  AudioSource& Sound(Object& parent, std::string name, std::string clip) {
    AudioSource& sound = world_.CreateObject(std::move(name), &parent).AddComponent<AudioSource>();
    sound.clip = std::move(clip);
    sound.playOnAwake = false;
    return sound;
  }

 private:
  Button& Plain(Object& parent, std::string name, std::string caption, Vec2 anchor, Vec2 offset,
                Vec2 size) {
    Object& object = Widget(parent, std::move(name), anchor, size, offset);
    object.AddComponent<Image>().color = Color(0.1f, 0.1f, 0.12f, 0.6f);
    Button& button = object.AddComponent<Button>();
    Label(object, "Caption", std::move(caption));
    return button;
  }

  World& world_;
};

}  // namespace roam::screen
