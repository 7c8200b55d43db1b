// The reduced-size target the 3D scene is drawn into below render scale 1, then stretched.
#include "render/scene_passes.h"

#include "engine/log.h"

namespace render::scene {

SceneTarget::~SceneTarget() {
    if (GlLoaded()) Free();
}

// Resets the names and the size as well, so it can be called again and Ensure will not take the
// old target for a usable one.
void SceneTarget::Free() {
    if (fbo_) gl::DeleteFramebuffers(1, &fbo_);
    GLuint buffers[] = {color_, depth_};
    // One call covers both, as GL skips names that are 0.
    if (color_ || depth_) gl::DeleteRenderbuffers(2, buffers);
    fbo_ = color_ = depth_ = 0;
    width_ = height_ = 0;
}

// Keeps the target while the size matches exactly and rebuilds it otherwise. After one failure it
// always returns false.
bool SceneTarget::Ensure(int w, int h) {
    if (failed_) return false;
    if (fbo_ && width_ == w && height_ == h) return true;
    Free();
    gl::GenFramebuffers(1, &fbo_);
    gl::GenRenderbuffers(1, &color_);
    gl::GenRenderbuffers(1, &depth_);
    gl::BindRenderbuffer(GL_RENDERBUFFER, color_);
    gl::RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    gl::BindRenderbuffer(GL_RENDERBUFFER, depth_);
    gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    gl::BindRenderbuffer(GL_RENDERBUFFER, 0);
    GLint previous = 0;
    // The caller's framebuffer need not be 0, so it is read before the new one is bound and put
    // back after. Begin relies on that when it reads returnTarget_.
    gl::GetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    gl::BindFramebuffer(GL_FRAMEBUFFER, fbo_);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const bool complete = gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl::BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (!complete) {
        // Drawn at full size from now on; say so once.
        engine::Log::Warning("The reduced-size scene target is not supported here: drawing at full size");
        Free();
        failed_ = true;
        return false;
    }
    width_ = w;
    height_ = h;
    return true;
}

bool SceneTarget::Begin(int width, int height, float scale) {
    // Rounds to the nearest pixel: 1079 at 0.5 gives 540. The floor of 1 keeps the storage from
    // being empty.
    const int w = std::max(1, static_cast<int>(static_cast<float>(width) * scale + 0.5f));
    const int h = std::max(1, static_cast<int>(static_cast<float>(height) * scale + 0.5f));
    // At scale 1 the sizes are equal, so Ensure is not even called and no target is made.
    if ((w >= width && h >= height) || !Ensure(w, h)) return false;
    gl::GetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &returnTarget_);
    gl::BindFramebuffer(GL_FRAMEBUFFER, fbo_);
    state::Viewport(0, 0, w, h);
    return true;
}

// Call only after Begin returned true, which set returnTarget_.
void SceneTarget::End(int width, int height) {
    const auto target = static_cast<GLuint>(returnTarget_);
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    // Only colour is copied, since GL allows linear filtering for no depth blit. The scene's depth
    // therefore does not reach the caller's framebuffer.
    gl::BlitFramebuffer(0, 0, width_, height_, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    gl::BindFramebuffer(GL_FRAMEBUFFER, target);
    state::Viewport(0, 0, width, height);
}

}  // namespace render::scene
