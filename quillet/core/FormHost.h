#pragma once
// Load, hide, show and unload of a window. The first touch creates the
// window and runs its Form_Load; hiding keeps its state; unloading runs its
// Form_Unload and forgets it, so the next touch creates a fresh one.
// ifLoaded() never creates a window.
#include <QPointer>
#include <QWidget>
#include <functional>

namespace quillet {

template <class W>
class FormHost {
 public:
  using Factory = std::function<W*()>;
  explicit FormHost(Factory factory) : factory_(std::move(factory)) {}
  ~FormHost() { delete form_.data(); }
  FormHost(const FormHost&) = delete;
  FormHost& operator=(const FormHost&) = delete;

  W& get() {
    if (!form_) {
      form_ = factory_();
      form_->Form_Load();
    }
    return *form_;
  }
  W* ifLoaded() const { return form_.data(); }
  bool loaded() const { return !form_.isNull(); }

  void show() { get().show(); }
  void hide() { get().hide(); }

  // Runs the window's unload handler; returns false when it cancelled.
  // The widget is deleted once control is back in the event loop, so this
  // is safe from inside the window's own handlers.
  bool unload() {
    if (!form_) return true;
    int cancel = 0;
    form_->Form_Unload(cancel);
    if (cancel) return false;
    W* old = form_.data();
    form_.clear();
    if (old) {
      old->hide();
      old->deleteLater();
    }
    return true;
  }

 private:
  Factory factory_;
  QPointer<W> form_;
};

}  // namespace quillet
