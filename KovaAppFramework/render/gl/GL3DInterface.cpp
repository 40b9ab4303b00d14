// The OpenGL device: probe, device state, scenes (with the off-screen
// screen texture of a scaled display) and the draw call.
#include "KovaAppFramework/render/gl/GL3DInterface.h"

#include <cstring>

#include "KovaAppFramework/render/gl/GLFunctions.h"

namespace Kova {

namespace {
// SetupDeviceState and ApplyTransform copy this into mModelView whenever they call glLoadIdentity,
// so the matrix that each recorded draw carries agrees with the one on the device.
constexpr GLfloat kIdentityMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

// Walks through the occurrences of name and accepts the first that stands between separators.
// Searching "GL_EXT_bgra" in "GL_EXT_bgra_x GL_EXT_bgra", the first hit is followed by '_' and
// refused, the second ends the string and counts. A plain strstr would take the longer name for
// the shorter one.
bool HasGLExtension(const char* extensions, const char* name)
{
    // glGetString can return null, for example without a current context; it then counts as no
    // extensions.
    if (!extensions)
        return false;
    size_t length = std::strlen(name);
    for (const char* p = std::strstr(extensions, name); p; p = std::strstr(p + 1, name)) {
        // The start test comes first, so p[-1] is not read when the match sits at the very
        // beginning of the string.
        bool startOk = p == extensions || p[-1] == ' ' || p[-1] == '\t' || p[-1] == '\n';
        char end = p[length];
        if (startOk && (end == '\0' || end == ' ' || end == '\t' || end == '\n'))
            return true;
    }
    return false;
}

GLExtensionChoice ChooseGLExtensions(const char* ext)
{
    // These values stand when nothing is found, also for a null string: RGBA both ways, no edge
    // clamp, no framebuffer objects, power-of-two sizes required.
    GLExtensionChoice choice{GL_RGBA, GL_RGBA, false, false, true};
    if (HasGLExtension(ext, "GL_EXT_bgra")) {
        choice.mUploadFormat = choice.mReadFormat = GL_BGRA;
    } else if (HasGLExtension(ext, "GL_APPLE_texture_format_BGRA8888") ||
               HasGLExtension(ext, "GL_IMG_texture_format_BGRA8888")) {
        // These two extensions cover uploads only, so reading back stays RGBA unless the read
        // extension is listed as well.
        choice.mUploadFormat = GL_BGRA;
        if (HasGLExtension(ext, "GL_EXT_read_format_bgra"))
            choice.mReadFormat = GL_BGRA;
    }
    choice.mEdgeClamp = HasGLExtension(ext, "GL_EXT_texture_edge_clamp") ||
                        HasGLExtension(ext, "GL_SGIS_texture_edge_clamp");
    choice.mFramebufferObjects = HasGLExtension(ext, "GL_EXT_framebuffer_object");
    choice.mPow2Required = !(HasGLExtension(ext, "GL_ARB_texture_non_power_of_two") ||
                             HasGLExtension(ext, "GL_APPLE_texture_2D_limited_npot"));
    return choice;
}

void SetTextureLimitsFromDevice(int maxTextureSize)
{
    gMinTextureWidth = gMinTextureHeight = 1;
    gMaxTextureWidth = gMaxTextureHeight = maxTextureSize;
    gMaxTextureAspectRatio = 65536;
    // Zero is what ProbeExtensions passes when the query gave no answer. Minimum and maximum both
    // become 64, so the only possible shape is square and the aspect ratio is 1. A size of 2048
    // instead leaves 1 to 2048 in each direction before the clamp.
    if (maxTextureSize == 0) {
        gMaxTextureWidth = gMaxTextureHeight = 64;
        gMinTextureWidth = gMinTextureHeight = 64;
        gMaxTextureAspectRatio = 1;
    }
    ClampTextureLimits();
}

GL3DInterface::GL3DInterface(X3DHost* host)
    : X3DInterfaceImpl(host), mReadFormat(GL_RGBA), mInternalFormat(GL_RGBA), mUploadFormat(GL_RGBA)
{
    mName = "GL";
    mDeviceTransforms = true;
    mVertexColors = true;
    mPreventLag = false;
}

GL3DInterface::~GL3DInterface()
{
    // Has to run while this object is still a GL3DInterface: once the base destructor runs,
    // virtual calls no longer reach the overrides of this class.
    Cleanup();
    mScreenTexture.Reset();
}

bool GL3DInterface::InitDevice()
{
    gPixelOffset = 0;
    // CreateScreenTexture changes these only when power-of-two sizes are required, so fractions
    // left by an earlier device must be reset here.
    mScreenTexU = mScreenTexV = 1.0f;
    return ProbeExtensions();
}

// The probe's steps in order: device state, extension decisions, texture
// limits, then the screen texture of a scaled display.
bool GL3DInterface::ProbeExtensions()
{
    mClearFrames = 0;
    GL().LoadOptional();
    SetupDeviceState();
    InitDeviceHook();
    GLExtensionChoice choice = ChooseGLExtensions(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)));
    mUploadFormat = choice.mUploadFormat;
    mReadFormat = choice.mReadFormat;
    mInternalFormat = GL_RGBA;
    mEdgeClamp = choice.mEdgeClamp;
    // Load is tried only when the extension is listed, and both must succeed. Screen texture and
    // render targets depend on this flag before they call the framebuffer functions.
    mFramebufferObjects = choice.mFramebufferObjects && GL().Load();
    gTexturePow2Required = choice.mPow2Required;
    // A failing glGetIntegerv leaves its output untouched, so the zero reaches
    // SetTextureLimitsFromDevice and selects the 64 x 64 fallback.
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    SetTextureLimitsFromDevice(maxSize);
    gTextureFormats = PixelFormat_A8R8G8B8;
    mHost->SetFullRedraw();
    if (mHost->IsScaled()) {
        // A scaled display cannot work without its screen texture. The non-zero result code makes
        // BeginDeviceScene and Present report failure from then on.
        if (!CreateScreenTexture()) {
            mCanRenderToTexture = false;
            mResultCode = 8;
            return false;
        }
        // When the present rectangle leaves bars around the picture, no draw covers them.
        // BeginDeviceScene clears the window in the next ten scenes and counts this down.
        if (!mHost->PresentCoversMode())
            mClearFrames = 10;
    }
    // The scissor boxes of damage drawing are computed in screen units and used as window pixels,
    // so the present rectangle must match the screen exactly; an offset or scale would put the
    // boxes in the wrong place.
    mDamageDrawing = mHost->DrawsWholeFrames() && !mHost->IsScaled() &&
                     mHost->GetPresentRect() == Rect(0, 0, mScreenWidth, mScreenHeight) && CanShowPart();
    // The back buffer of a new device holds no earlier frame to build on. This also makes
    // BeginPartialFrame refuse until a frame has been finished.
    DrawWholeNext();
    return true;
}

// Makes the texture first and the framebuffer object second; the texture is attached later, at
// each BeginDeviceScene. Returns false without framebuffer objects or when either step fails.
bool GL3DInterface::CreateScreenTexture()
{
    if (!mFramebufferObjects)
        return false;
    int w = mScreenWidth, h = mScreenHeight;
    if (gTexturePow2Required) {
        // The picture fills only a corner of the enlarged texture. An 800 x 600 screen gets 1024 x
        // 1024 texels, so U ends at 800 / 1024 = 0.78125 and V at 600 / 1024, about 0.586.
        mScreenTexU = float(w) / float(NextPowerOfTwo(w));
        mScreenTexV = float(h) / float(NextPowerOfTwo(h));
        w = NextPowerOfTwo(w);
        h = NextPowerOfTwo(h);
    }
    mScreenTexture = new GL3DTextureDataPiece();
    mScreenTexture->mWidth = w;
    mScreenTexture->mHeight = h;
    if (!mScreenTexture->CreateTexture(this, w, h, PixelFormat_A8R8G8B8, nullptr, false)) {
        mScreenTexture.Reset();
        return false;
    }
    // OpenGL keeps errors until they are read. Older ones are drained here so that the check below
    // judges mGenFramebuffers alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    GL().mGenFramebuffers(1, &mScreenFbo);
    if (glGetError() != GL_NO_ERROR)
        return false;
    // SetupDeviceState set the projection before the texture existed; it must now span the
    // texture, with y upwards.
    SetProjection();
    return true;
}

void GL3DInterface::ReleaseDeviceObjects()
{
    // Unbinds before the reference is dropped, otherwise mCurTexture could keep pointing at a
    // released piece.
    if (mScreenTexture.Get() == mCurTexture)
        BindTexture(nullptr);
    mScreenTexture.Reset();
    // A non-zero name can only come from mGenFramebuffers, so the function pointers are known to
    // be loaded when the delete is called.
    if (mScreenFbo)
        GL().mDeleteFramebuffers(1, &mScreenFbo);
    mScreenFbo = 0;
    mRenderImage.reset();
    // An open frame is dropped, not drawn: its textures go with the device. With mDeferring off, a
    // later FlushFrameDraws does nothing, and damage drawing stays off until the next probe
    // decides again.
    mRecordTextures.clear();
    mFrameDamage.Forget();
    mFrameOpen = mDeferring = mDamageDrawing = mPartialFrame = false;
    mPartialArea = mStale = Rect();
    mPartialParts.clear();
    if (mRenderFbo)
        GL().mDeleteFramebuffers(1, &mRenderFbo);
    mRenderFbo = 0;
}

void GL3DInterface::SetupDeviceState()
{
    SetProjection();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    std::memcpy(mModelView, kIdentityMatrix, sizeof mModelView);
    glShadeModel(GL_SMOOTH);
    glClearColor(0, 0, 0, 0);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    // Uploaded rows follow each other without padding; the OpenGL default of 4 would expect each
    // row to start on a four-byte boundary.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
}

void GL3DInterface::SetProjection()
{
    // A recorded draw carries its model-view matrix but not the projection, so what was recorded
    // has to be drawn under the old one.
    FlushFrameDraws();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (mScreenTexture)
        glOrtho(0, mScreenTexture->mWidth, 0, mScreenTexture->mHeight, -1, 1);
    else
        glOrtho(0, mScreenWidth, mScreenHeight, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
}

void GL3DInterface::SetViewport(int width, int height)
{
    // Must come before glViewport, because the replay uses whatever viewport is set at that
    // moment.
    FlushFrameDraws();
    DrawWholeNext(); // a new back buffer size keeps nothing
    glViewport(0, 0, width, height);
}

void GL3DInterface::ApplyTransform()
{
    // Vertices still waiting in the batch belong to the old matrix and have to be drawn before it
    // changes.
    FlushBatch();
    glMatrixMode(GL_MODELVIEW);
    if (mDeviceTransformStack.empty()) {
        std::memcpy(mModelView, kIdentityMatrix, sizeof mModelView);
        glLoadIdentity();
        return;
    }
    const Matrix3& t = mDeviceTransformStack.back();
    // OpenGL reads the 16 values column by column. The 3 x 3 matrix is spread over x, y and w
    // while z passes through unchanged, so a shift of 5 in t.m[0][2] lands in m[12], the x
    // translation.
    const GLfloat m[16] = {t.m[0][0], t.m[1][0], 0, t.m[2][0], t.m[0][1], t.m[1][1], 0, t.m[2][1],
                           0,         0,         1, 0,         t.m[0][2], t.m[1][2], 0, t.m[2][2]};
    std::memcpy(mModelView, m, sizeof mModelView);
    glLoadMatrixf(m);
}

bool GL3DInterface::BeginDeviceScene()
{
    if (mResultCode != 0)
        return false;
    glEnable(GL_BLEND);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glDisable(GL_CULL_FACE);
    // The bars are the window's: a scene inside a render target would paint
    // the whole target black and use up a clearing frame.
    if (mClearFrames > 0 && mRenderFboDepth == 0) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        --mClearFrames;
    }
    // A render target has its own framebuffer bound: the scene draws there.
    if (!mScreenTexture || mRenderFboDepth > 0)
        return true;
    // The binding and viewport found here are put back by DrawScreenTexture, so nothing assumes
    // that the window's framebuffer is number 0. Both must be read before they are replaced.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &mScreenSavedFramebuffer);
    GL().mBindFramebuffer(GL_FRAMEBUFFER_EXT, mScreenFbo);
    glGetIntegerv(GL_VIEWPORT, mScreenViewport);
    GL().mFramebufferTexture2D(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, mScreenTexture->mTexture,
                               0);
    GLenum status = GL().mCheckFramebufferStatus(GL_FRAMEBUFFER_EXT);
    if (status == GL_FRAMEBUFFER_COMPLETE_EXT) {
        glViewport(0, 0, mScreenTexture->mWidth, mScreenTexture->mHeight);
        return true;
    }
    // The viewport has not been changed yet, so undoing the attachment and the binding is enough.
    // The result code makes the following scenes fail at the top of this method.
    mCanRenderToTexture = false;
    mResultCode = 8;
    mHost->LogSystem("glCheckFramebufferStatus - " + std::to_string(int(status)));
    GL().mFramebufferTexture2D(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, 0, 0);
    GL().mBindFramebuffer(GL_FRAMEBUFFER_EXT, GLuint(mScreenSavedFramebuffer));
    return false;
}

void GL3DInterface::EndDeviceScene()
{
    if (mScreenTexture && mRenderFboDepth == 0)
        DrawScreenTexture();
    // Waits until the device has carried out all commands, so that finished frames do not queue up
    // behind the display.
    if (mPreventLag)
        glFinish();
}

// The frame drawn into the screen texture goes to the present rectangle.
void GL3DInterface::DrawScreenTexture()
{
    glViewport(mScreenViewport[0], mScreenViewport[1], mScreenViewport[2], mScreenViewport[3]);
    // The detach acts on the framebuffer that is bound, so it precedes the rebind. Sampling a
    // texture that is still attached to the framebuffer being drawn to gives undefined results.
    GL().mFramebufferTexture2D(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, 0, 0);
    GL().mBindFramebuffer(GL_FRAMEBUFFER_EXT, GLuint(mScreenSavedFramebuffer));
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, mHost->GetModeWidth(), mHost->GetModeHeight(), 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    bool accumulate = mDrawPrimAccum;
    // The quad must be drawn under the matrices and blend set here, not wait in a batch until they
    // have been restored.
    mDrawPrimAccum = false;
    SetFilterCached(true);
    // Replaces what the window holds, whatever alpha the picture has. It bypasses mAppliedBlend,
    // which is why SetDeviceBlendMode is called again after the quad.
    glBlendFunc(GL_ONE, GL_ZERO);
    Rect r = mHost->GetPresentRect();
    float x = float(r.mX), y = float(r.mY), w = float(r.mWidth), h = float(r.mHeight);
    // The screen texture was drawn with y upwards, so the top of the picture lies at V = 0 and
    // needs no flip here. The far corner stops at mScreenTexU and mScreenTexV, leaving out the
    // unused texels.
    X3DVertex v[4] = {{x, y, 0, 0xFFFFFFFF, 0, 0},
                      {x, y + h, 0, 0xFFFFFFFF, 0, mScreenTexV},
                      {x + w, y, 0, 0xFFFFFFFF, mScreenTexU, 0},
                      {x + w, y + h, 0, 0xFFFFFFFF, mScreenTexU, mScreenTexV}};
    DrawPrimitive(TriangleStrip, mScreenTexture.Get(), v, 4, false);
    mDrawPrimAccum = accumulate;
    SetDeviceBlendMode(mBlendMode);
    BindTexture(nullptr);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

namespace {

GLenum GLMode(PrimitiveType type)
{
    switch (type) {
    case PointList:
        return GL_POINTS;
    case LineList:
        return GL_LINES;
    case LineStrip:
        return GL_LINE_STRIP;
    case TriangleStrip:
        return GL_TRIANGLE_STRIP;
    case TriangleFan:
        return GL_TRIANGLE_FAN;
    // Every type not named above is drawn as separate triangles.
    default:
        return GL_TRIANGLES;
    }
}

// Exchanges the lowest and third bytes and keeps alpha and green: 0x80112233 becomes 0x80332211.
// Applying it twice gives the original back.
uint32_t SwapRedBlue(uint32_t c)
{
    return (c & 0xFF00FF00u) | ((c >> 16) & 0xFF) | ((c & 0xFF) << 16);
}

} // namespace

void GL3DInterface::DrawPrimitives(PrimitiveType type, X3DVertex* vertices, int count)
{
    // Varying colours are swapped in the caller's array, because glColorPointer wants red in the
    // first byte. It happens once, before recording, so a replay must not swap again. A single
    // colour stays as it is, since IssueDraw takes it apart by shifts.
    if (mBatchColorsVary)
        for (int i = 0; i < count; ++i)
            vertices[i].mColor = SwapRedBlue(vertices[i].mColor);
    auto* piece = static_cast<GL3DTextureDataPiece*>(mCurTexture);
    const GLDrawState state = CurrentDrawState(type);
    // Draws into render targets and partial frames go straight to the device. RecordDraw may open
    // the frame and turn mDeferring on. After a flush it is off: the draw is still recorded for
    // the comparison but also issued now.
    if (mDamageDrawing && mRenderFboDepth == 0 && !mPartialFrame) {
        RecordDraw(state, piece, vertices, count);
        if (mDeferring)
            return;
    }
    IssueDraw(state, piece, vertices, count);
}

GLDrawState GL3DInterface::CurrentDrawState(PrimitiveType type) const
{
    GLDrawState state;
    state.mType = type;
    if (const auto* piece = static_cast<const GL3DTextureDataPiece*>(mCurTexture)) {
        state.mTexture = piece->mTexture;
        // The version makes a draw count as different when only the texels changed while texture
        // name and vertices stayed the same.
        state.mTextureVersion = piece->mVersion;
    }
    state.mLinear = mLinearFilter;
    state.mColorsVary = mBatchColorsVary;
    // Uses the blend the device really has, not the requested mode, since SetDeviceBlendMode
    // ignores modes other than 0 and 1.
    state.mBlendMode = mAppliedBlend;
    std::memcpy(state.mModelView, mModelView, sizeof mModelView);
    return state;
}

void GL3DInterface::IssueDraw(const GLDrawState& state, GL3DTextureDataPiece* piece, const X3DVertex* vertices,
                              int count)
{
    // The filter belongs to the texture object, so mLinear remembers it per piece and the calls
    // are made only on a change. They act on the bound texture, so piece must already be bound.
    if (piece && piece->mLinear != state.mLinear) {
        piece->mLinear = state.mLinear;
        GLint filter = state.mLinear ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    }
    if (piece) {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        // The arrays stay in client memory and are read during glDrawArrays, so vertices must live
        // until this method returns. At least one vertex is needed, as the first is accessed
        // directly.
        glTexCoordPointer(2, GL_FLOAT, sizeof(X3DVertex), &vertices[0].mU);
    } else {
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    if (state.mColorsVary) {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(X3DVertex), &vertices[0].mColor);
    } else {
        glDisableClientState(GL_COLOR_ARRAY);
        // The first vertex's colour serves the whole call: 0x80FF0000 becomes red 255, green 0,
        // blue 0, alpha 128.
        uint32_t c = vertices[0].mColor;
        glColor4ub(GLubyte(c >> 16), GLubyte(c >> 8), GLubyte(c), GLubyte(c >> 24));
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, sizeof(X3DVertex), vertices);
    glDrawArrays(GLMode(state.mType), 0, count);
}

// The alpha channel composes as the software drawer's does: a normal draw
// gives a + d (1 - a), an additive one keeps d. With the colour factors alone
// a half-transparent shadow drawn into an opaque render target (the board's
// cached room) would leave it half transparent, and whatever the screen held
// before would show through it.
void GL3DInterface::SetDeviceBlendMode(int drawMode)
{
    const PFNGLBLENDFUNCSEPARATEPROC separate = GL().mBlendFuncSeparate;
    // Other modes keep the blend that is set, and so do their recorded draws.
    if (drawMode == 0 || drawMode == 1)
        mAppliedBlend = drawMode;
    if (drawMode == 0) {
        // A shadow of alpha 0.5 over an opaque target gives 0.5 + 1 * 0.5 = 1. The fallback below
        // multiplies source alpha by itself and gives 0.25 + 0.5 = 0.75.
        if (separate)
            separate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        else
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else if (drawMode == 1) {
        if (separate)
            separate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    }
}

// Changes only the device and leaves mCurTexture alone, which lets ReplayRecords switch through
// the recorded textures and then return to the current one.
void GL3DInterface::SetDeviceTexture(X3DTextureDataPiece* piece)
{
    if (piece) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, static_cast<GL3DTextureDataPiece*>(piece)->mTexture);
    } else {
        glDisable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
}

// DrawPrimitives and SetDeviceTexture cast pieces to GL3DTextureDataPiece without a check, so this
// must return that type.
X3DTextureDataPiece* GL3DInterface::CreateTexturePiece()
{
    return new GL3DTextureDataPiece();
}

// Lends the image a palette in the upload format for the duration of an upload. The image then
// points at a member array it must not delete, so EndTextureUpload has to follow before the image
// is destroyed. There is one slot for the saved table, so calls cannot nest.
void GL3DInterface::BeginTextureUpload(MemoryImage* image)
{
    if (!image->mColorTable)
        return;
    mSavedColorTable = image->mColorTable.release();
    for (int i = 0; i < 256; ++i)
        mPaletteBuffer[i] = mUploadFormat == GL_BGRA ? mSavedColorTable[i] : SwapRedBlue(mSavedColorTable[i]);
    image->mColorTable.reset(mPaletteBuffer);
}

void GL3DInterface::EndTextureUpload(MemoryImage* image)
{
    // Null means that BeginTextureUpload found no palette and changed nothing. Otherwise the
    // borrowed buffer is released, not deleted, before the original table goes back to the image.
    if (!mSavedColorTable)
        return;
    (void)image->mColorTable.release();
    image->mColorTable.reset(mSavedColorTable);
    mSavedColorTable = nullptr;
}

} // namespace Kova
