#pragma once
// A frame as a list of drawing operations. The widget pass draws into a RecordedFrame that
// stands in for the frame: each operation is kept with its parameters, the version of the picture
// it draws from and the pixels it may write. Two frames' lists are compared operation by
// operation; where they differ lie the only pixels that can differ, and the new list is drawn
// into the real frame there alone (ChangedTiles), with the frame's device writing nothing outside.
// A frame is drawn the same whole or piece by piece because every pixel is the result of the
// operations over it, in order, drawn over the same opaque start.

#include "framework/image/image.h"
#include "framework/image/rect.h"

#include <cstdint>
#include <functional>
#include <unordered_set>
#include <vector>

namespace Tulo {

class ChangedTiles;
class KeptSources;

class RecordedFrame final : public Image, private ImageWatcher {
public:
    // Records for a frame like target (same size; its device answers IsDirect3DTarget).
    explicit RecordedFrame(const Image& target);
    ~RecordedFrame() override;
    RecordedFrame(const RecordedFrame&) = delete;
    RecordedFrame& operator=(const RecordedFrame&) = delete;

    // Forgets the operations and watches the pictures drawn from until Stop.
    void Start();
    void Stop();
    // A picture drawn from changed or went away before the frame was drawn: the list cannot be
    // drawn again as it was recorded.
    [[nodiscard]] bool SourceChanged() const { return mSourceChanged; }
    // Which pictures the frame draws around its device (copied straight into its pixels): their
    // operations are drawn whole or not at all.
    void SetDrawnAroundDevice(std::function<bool(const Image*)> test);

    // Whether one of the operations paints every pixel of the frame opaquely (a filled rectangle
    // or a picture known to be opaque), so that the frame drawn from the list is the same over
    // any picture.
    [[nodiscard]] bool CoversFrameOpaquely() const;
    // Marks the tiles of every operation of this list that has no equal, in order, in previous.
    void MarkChangesFrom(const RecordedFrame& previous, ChangedTiles& tiles) const;
    // A list that lays a layer over the whole of what it drew before (a light multiplied over
    // the scene), after painting the frame opaquely, splits there: what lies below can be kept
    // and the layer laid again over it alone. The index of the layer's operation; 0 when the
    // list does not split (nothing below it is then drawn around the device either).
    [[nodiscard]] std::size_t LayerSplit() const;
    // The picture the operation at index lays over the whole frame as it is (unscaled and untinted,
    // from the corner, in the multiplying mode, a picture of the frame's size); null when the
    // operation is any other.
    [[nodiscard]] Image* PlainMultiplyLayer(std::size_t index) const;
    // MarkChangesFrom for the operations [from, to) of this list against [previousFrom,
    // previousTo) of previous.
    void MarkChangesFrom(const RecordedFrame& previous, ChangedTiles& tiles, std::size_t from, std::size_t to,
                         std::size_t previousFrom, std::size_t previousTo) const;
    [[nodiscard]] std::size_t OperationCount() const { return mOps.size(); }
    // Unmarks every tile wholly inside the pixels one operation from `from` on paints opaquely
    // whatever lies below it (an opaque fill; a plain blit, where its picture's rows are opaque).
    // The tiles of those operations that changed must be marked again afterwards.
    void UnmarkHidden(ChangedTiles& tiles, std::size_t from) const;
    // Marks the whole bounds of every operation the frame draws around its device (which the
    // device's scissor cannot hold back) where it meets a marked tile, until none is left half
    // marked.
    void GrowOverUnscissored(ChangedTiles& tiles) const;
    // Draws the operations that meet a marked tile (all of them: every one) into target.
    void DrawInto(Image& target, const ChangedTiles* tiles) const;
    // DrawInto for the operations [from, to) alone.
    void DrawInto(Image& target, const ChangedTiles* tiles, std::size_t from, std::size_t to) const;

    bool FillPolygon(const Point* vertices, int count, const Rect* clip, const Color& color, DrawMode drawMode,
                     int offsetX, int offsetY, int unused) override;
    void FillRect(const Rect& rect, const Color& color, DrawMode drawMode) override;
    void DrawRect(const Rect& rect, const Color& color, DrawMode drawMode) override;
    void ClearRect(const Rect& rect) override;
    void DrawLine(double x1, double y1, double x2, double y2, const Color& color, DrawMode drawMode) override;
    void DrawSmoothLine(double x1, double y1, double x2, double y2, const Color& color, DrawMode drawMode) override;
    void FillSpans(const Span* spans, int count, const Color& color, DrawMode drawMode) override;
    void FillSpansWeighted(const Span* spans, int count, const Color& color, DrawMode drawMode,
                           const std::uint8_t* coverage, int originX, int originY, int pitch, int unused) override;
    void Blit(Image* src, int x, int y, const Rect& srcRect, const Color& color, DrawMode drawMode) override;
    void BlitFloat(Image* src, float x, float y, const Rect& srcRect, const Rect& clip, const Color& color,
                   DrawMode drawMode) override;
    void BlitRotated(Image* src, float x, float y, const Rect& srcRect, const Rect& clip, const Color& color,
                     DrawMode drawMode, double angle, float centerX, float centerY) override;
    void BlitStretched(Image* src, const Rect& destRect, const Rect& srcRect, const Rect& clip, const Color& color,
                       DrawMode drawMode, bool quick) override;
    void BlitMatrix(Image* src, float x, float y, const Matrix3& matrix, const Rect& clip, const Color& color,
                    DrawMode drawMode, const Rect& srcRect, bool bilinear) override;
    void DrawTrianglesTex(Image* src, const TriVertex* triangles, int count, const Rect& clip, const Color& color,
                          DrawMode drawMode, float offsetX, float offsetY, bool bilinear) override;
    void BlitMirrored(Image* src, int x, int y, const Rect& srcRect, const Color& color, DrawMode drawMode) override;
    void BlitStretchedMirrored(Image* src, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                               const Color& color, DrawMode drawMode, bool quick) override;
    [[nodiscard]] bool IsDirect3DTarget() const override { return mDirect3D; }

    // Pieces: the operations one widget recorded, kept to be laid unchanged into a later list.
    class Piece;
    // The pictures pieces draw from are watched there (null: no piece is kept or laid).
    void SetKeptSources(KeptSources* sources) { mKeptSources = sources; }
    [[nodiscard]] bool KeepsPieces() const { return mKeptSources != nullptr; }
    // Whether a widget paints again where it would lay its piece, to compare the two.
    void SetCheckPieces(bool check) { mCheckPieces = check; }
    [[nodiscard]] bool ChecksPieces() const { return mCheckPieces; }
    // Keeps the operations from `from` on in piece (replacing what it held).
    void KeepSince(std::size_t from, Piece& piece);
    // Whether every picture the piece draws from is alive and as it was when the piece was kept.
    [[nodiscard]] bool CanLay(const Piece& piece) const;
    // Adds the piece's operations to the list (CanLay first).
    void Lay(const Piece& piece);
    // Whether the operations from `from` on are the piece's.
    [[nodiscard]] bool SameSince(std::size_t from, const Piece& piece) const;

private:
    enum class Kind : std::uint8_t {
        fillPolygon, fillRect, drawRect, clearRect, drawLine, drawSmoothLine, fillSpans, fillSpansWeighted, blit,
        blitFloat, blitRotated, blitStretched, blitMatrix, trianglesTex, blitMirrored, blitStretchedMirrored
    };
    // Every parameter of one operation; the variable-length ones (vertices, spans, coverage) live
    // in mData from dataOffset.
    struct Op {
        Kind kind = Kind::fillRect;
        DrawMode mode = DrawMode::normal;
        bool flag = false;          // quick, bilinear; FillPolygon: has a clip
        bool unscissored = false;   // drawn by the frame around its device
        Image* source = nullptr;
        std::uint64_t sourceVersion = 0;
        Rect bounds;                // the pixels it may write, within the frame
        Rect a, b, clip;
        std::int32_t color[4] = {};  // red, green, blue, alpha as given
        double d[5] = {};           // line ends, angle
        float f[4] = {};            // positions, centres, offsets
        float matrix[9] = {};
        int i[4] = {};              // offsets, origins, pitch, unused
        std::uint32_t dataOffset = 0, dataSize = 0, count = 0;
        std::uint64_t hash = 0;
    };

    void ImageChanging(const Image* image) override;
    Op& Add(Kind kind, Image* source, const Color& color, DrawMode mode);
    void AddLine(Kind kind, double x1, double y1, double x2, double y2, const Color& color, DrawMode drawMode);
    void AddBlit(Kind kind, Image* src, int x, int y, const Rect& srcRect, const Color& color, DrawMode drawMode);
    void AddStretch(Kind kind, Image* src, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                    const Color& color, DrawMode drawMode, bool quick);
    void Finish(Op& op, Rect bounds);
    std::uint32_t Keep(const void* data, std::size_t bytes);
    [[nodiscard]] const void* Data(const Op& op) const { return mData.data() + op.dataOffset; }
    // Whether the operation alone paints every pixel of the frame opaquely.
    [[nodiscard]] bool PaintsFrameOpaquely(const Op& op) const;
    // The pixels of the frame the operation paints opaquely whatever lies below; empty when none.
    [[nodiscard]] Rect OpaquePixels(const Op& op) const;
    [[nodiscard]] bool Same(const Op& mine, const RecordedFrame& other, const Op& theirs) const;
    [[nodiscard]] static bool Same(const Op& mine, const void* myData, const Op& theirs, const void* theirData);
    void DrawOne(const Op& op, Image& target) const;

    bool mDirect3D = false;
    bool mWatching = false;
    bool mSourceChanged = false;
    std::vector<Op> mOps;
    std::vector<std::uint8_t> mData;
    std::unordered_set<const Image*> mSources;
    std::vector<std::uint8_t> mCoverageScratch;
    std::function<bool(const Image*)> mDrawnAroundDevice;
    KeptSources* mKeptSources = nullptr;
    bool mCheckPieces = false;
    ImageWatcher* mForwardWatcher = nullptr;

public:
    class Piece {
    public:
        [[nodiscard]] std::size_t OperationCount() const { return mOps.size(); }
    // Unmarks every tile wholly inside the pixels one operation from `from` on paints opaquely
    // whatever lies below it (an opaque fill; a plain blit, where its picture's rows are opaque).
    // The tiles of those operations that changed must be marked again afterwards.
    void UnmarkHidden(ChangedTiles& tiles, std::size_t from) const;

    private:
        friend class RecordedFrame;
        std::vector<Op> mOps;
        std::vector<std::uint8_t> mData;  // each operation's data from its own dataOffset
        const KeptSources* mSources = nullptr;
    };
};

}  // namespace Tulo
