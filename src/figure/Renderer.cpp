/*
 * Draws a Figure through a QPainter, or with no painter only measures it: every drawing step also
 * grows a box around the ink it lays down and collects the lines and points that a "best" legend
 * placement later avoids. run() paints faces, grids, artists, frames, texts and legends of every
 * axes layer in that order. Artists go by zorder; a long clipped series may get its own layer,
 * drawn in column strips on other threads and laid down in its place, and a layer cache in
 * RenderOptions can keep those layers across drawings. The result is a RenderInfo with the drawn
 * box, the axes box, legend frames, the count of layers drawn and whether any layer was a draft.
 */
#include "figure/Renderer.h"

#include "core/base/JobBatch.h"
#include "figure/Layout.h"
#include "figure/MarkerStamp.h"
#include "figure/Transform.h"

#include <QPaintEngine>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <thread>

namespace quorvex::figure {

namespace {

// Multiplies the colour's own alpha by the artist's alpha and clamps the product to [0, 1]. For
// example, a colour at alpha 0.5 drawn by an artist at alpha 0.4 ends at 0.2, and an artist alpha
// above 1 cannot push it past opaque.
QColor with_alpha(QColor c, double alpha) {
    c.setAlphaF(static_cast<float>(std::clamp(c.alphaF() * alpha, 0.0, 1.0)));
    return c;
}

// Holds the state of one drawing: bounds_, the obstacles and info_ only ever grow, so
// render_figure and draw_layer each build a new instance rather than reusing one.
class Renderer {
public:
    // With no painter, text is measured on measuring_device at the figure's dpi, so measuring
    // gives the same layout as painting.
    Renderer(const Figure& figure, QPainter* painter, const RenderOptions& options)
        : figure_(figure),
          painter_(painter),
          options_(options),
          dpi_(figure.dpi()),
          device_(painter ? painter->device() : measuring_device(figure.dpi())) {}

    // A null painter means measuring only: every step still grows bounds_ and gathers obstacles,
    // but nothing is painted. The order of the loops below is the stacking order.
    RenderInfo run() {
        const QSizeF size = figure_.size_px();
        if (painter_) {
            // save() here and restore() at the end hand the caller back its painter state after
            // the hints set below.
            painter_->save();
            painter_->setRenderHint(QPainter::Antialiasing, true);
            painter_->setRenderHint(QPainter::TextAntialiasing, true);
            if (options_.background) painter_->fillRect(QRectF(QPointF(0, 0), size), figure_.face_color);
        }
        // Every layer shares this one box, so each face and each layer's clip cover the same
        // rectangle.
        const QRectF box = figure_.axes_box();
        // Faces and grids under all data, the host's data under its twin's, then frames,
        // texts and legends on top of everything.
        const std::vector<DecoratedAxes> layers = decorate_figure(figure_, box);
        for (const DecoratedAxes& l : layers)
            if (l.axes->face_color.alpha() > 0 && painter_) painter_->fillRect(box, l.axes->face_color);
        // Grid lines are clipped to the box for bounds, so a grid line never widens the drawn area
        // beyond the frame.
        for (const DecoratedAxes& l : layers)
            for (const StrokeItem& s : l.decor.grid) stroke_item(s, &box);
        for (const DecoratedAxes& l : layers) draw_artists(*l.axes, box);
        // Frame items are not clipped: spines and ticks that stick out of the box count toward the
        // drawn bounds.
        for (const DecoratedAxes& l : layers)
            for (const StrokeItem& s : l.decor.frame) stroke_item(s, nullptr);
        for (const DecoratedAxes& l : layers)
            for (const PlacedText& t : l.decor.texts) draw_text(t);
        // Legends come last so that best_legend_location sees every line and point gathered from
        // the artists.
        for (const DecoratedAxes& l : layers)
            if (const Legend* legend = l.axes->legend(); legend && legend->visible && !legend->entries().empty())
                draw_legend(*legend, box);
        if (painter_) painter_->restore();
        // layered_ lists the artists planned a layer during this drawing; the cache is told to
        // keep only those.
        if (options_.layers) options_.layers->keep_only(layered_);
        info_.drawn = bounds_;
        info_.axes_box = box;
        return info_;
    }

private:
    // --- primitives ---------------------------------------------------------------

    QPen pen(QColor color, double width_px, LineStyle style, Qt::PenCapStyle cap) const {
        // A width floor of 1e-3 px stops a zero width from becoming Qt's width-0 cosmetic pen,
        // which is always one device pixel wide.
        QPen p(color);
        p.setWidthF(std::max(width_px, 1e-3));
        p.setJoinStyle(Qt::RoundJoin);
        p.setCapStyle(cap);
        const QVector<qreal> dashes = dash_pattern(style);
        if (!dashes.isEmpty()) {
            p.setDashPattern(dashes);
            // Square or round caps would lengthen each dash by the pen width and close the gaps,
            // so dashed pens always use flat caps.
            p.setCapStyle(Qt::FlatCap);
        }
        return p;
    }

    // The rect is cut to the clip first; a rect that ends up empty, such as one wholly outside the
    // clip, adds nothing to bounds_.
    void grow(QRectF r, const QRectF* clip) {
        if (clip) r &= *clip;
        if (!r.isEmpty()) bounds_ |= r;
    }

    // Bounds take half the pen width on every side: a line from (0, 0) to (10, 0) at width 2 grows
    // bounds_ by the rect from (-1, -1) to (11, 1).
    void stroke_item(const StrokeItem& s, const QRectF* clip) {
        if (s.style == LineStyle::None) return;
        const double h = s.width_px / 2;
        grow(QRectF(s.line.p1(), s.line.p2()).normalized().adjusted(-h, -h, h, h), clip);
        if (!painter_) return;
        painter_->setPen(pen(s.color, s.width_px, s.style, s.cap));
        painter_->drawLine(s.line);
    }

    // The painter goes to the anchor, rotates by minus rotation_deg because device y points down,
    // then moves by the offset inside the rotated frame, so the offset follows the rotation.
    void draw_text(const PlacedText& t) {
        if (t.layout.empty()) return;
        grow(t.bounds(), nullptr);
        if (!painter_) return;
        painter_->save();
        painter_->translate(t.anchor);
        painter_->rotate(-t.rotation_deg);
        painter_->translate(t.offset);
        for (const GlyphRun& run : t.layout.runs) {
            const QFont font = make_font(run.font, dpi_, device_);
            // As paths, glyphs are filled outlines and need no font on the output device.
            if (options_.text_as_paths) {
                QPainterPath path;
                path.addText(run.origin, font, run.text);
                painter_->fillPath(path, t.color);
            } else {
                painter_->setFont(font);
                painter_->setPen(t.color);
                painter_->drawText(run.origin, run.text);
            }
        }
        // The layout's rules and outlines are filled in the text colour inside the same rotated
        // frame as the glyph runs.
        for (const QRectF& rule : t.layout.rules) painter_->fillRect(rule, t.color);
        if (!t.layout.outlines.isEmpty()) painter_->fillPath(t.layout.outlines, t.color);
        painter_->restore();
    }

    // Everything needed to paint one kind of marker, built once per series and reused for every
    // point.
    struct MarkerLook {
        QPainterPath shape;
        QPen edge;
        QBrush fill;
        double reach;  // from the centre to the farthest ink
        // Set for circles only; markers_as_dots needs it before a marker may be written as a
        // round-capped dot.
        bool disc = false;
    };

    MarkerLook marker_look(Marker marker, double size_px, QColor color, double edge_px) const {
        MarkerLook look;
        look.shape = marker_path(marker, size_px);
        look.disc = marker == Marker::Circle;
        const bool filled = marker_is_filled(marker);
        // Half the shape's width times sqrt 2 reaches the corners of a square of that width, and
        // the edge width is added on top. A 10 px shape with a 1 px edge gives 5 × 1.414 + 1 ≈
        // 8.07 px.
        look.reach = look.shape.boundingRect().width() / 2 * std::numbers::sqrt2 + edge_px;
        // Unfilled markers always get an edge of at least 0.5 px, because without one they would
        // leave no ink at all.
        look.edge = edge_px > 0 || !filled ? pen(color, std::max(edge_px, 0.5), LineStyle::Solid, Qt::SquareCap)
                                           : QPen(Qt::NoPen);
        look.fill = filled ? QBrush(color) : QBrush(Qt::NoBrush);
        return look;
    }

    // Bounds and obstacle points are recorded before the painter check, so measuring sees the same
    // markers that painting draws.
    void draw_markers(const QPolygonF& points, Marker marker, double size_px, QColor color, double edge_px,
                      const QRectF* clip) {
        if (marker == Marker::None || points.isEmpty() || size_px <= 0) return;
        const MarkerLook look = marker_look(marker, size_px, color, edge_px);
        grow(points.boundingRect().adjusted(-look.reach, -look.reach, look.reach, look.reach), clip);
        obstacle_points_ += points;
        if (!painter_) return;
        // A handful of markers are drawn as shapes; many are stamped.
        if (points.size() > 64 && MarkerStamp::usable(*painter_)) {
            MarkerStamp(look.shape, look.edge, look.fill).draw(*painter_, points);
            return;
        }
        draw_marker_shapes(look, points);
    }

    // "vector" here means any paint engine other than the raster one.
    void draw_marker_shapes(const MarkerLook& look, const QPolygonF& points) {
        const bool vector = painter_->paintEngine() && painter_->paintEngine()->type() != QPaintEngine::Raster;
        // With a marker sink, the text that place() returns is drawn at (0, 0) in one call instead
        // of drawing each marker.
        if (vector && options_.marker_sink && points.size() > 1) {
            painter_->drawText(QPointF(0, 0),
                               options_.marker_sink->place(look.shape, look.edge, look.fill, points, look.disc));
            return;
        }
        // Each point becomes a 0.01 px segment, and the whole path is stroked once with round caps
        // as wide as marker_dot_width, so every point shows as a disc of the marker's size.
        if (vector && points.size() > 1 && markers_as_dots(look.edge, look.fill, look.disc)) {
            QPainterPath dots;
            for (const QPointF& p : points) {
                dots.moveTo(p);
                dots.lineTo(p.x() + 0.01, p.y());
            }
            QPen pen(look.fill.color(), marker_dot_width(look.shape, look.edge), Qt::SolidLine, Qt::RoundCap,
                     Qt::RoundJoin);
            painter_->strokePath(dots, pen);
            return;
        }
        painter_->setPen(look.edge);
        painter_->setBrush(look.fill);
        // The fallback draws one translated path per point; the brush is reset afterwards so later
        // strokes are not filled.
        for (const QPointF& p : points) painter_->drawPath(look.shape.translated(p));
        painter_->setBrush(Qt::NoBrush);
    }

    // The markers of a series. Inside a frame on a raster device they are composed in one
    // layer that skips every marker hidden under others; on a vector device only those that
    // would show at one device pixel of it are written. Otherwise (measuring, a few points,
    // a scaled raster painter) every distinct position is drawn.
    void draw_series_markers(const PointSeries& s, const DataTransform& map, Marker marker, double size_px,
                             QColor color, double edge_px, const QRectF* clip) {
        if (marker == Marker::None || size_px <= 0) return;
        // keep is the clip widened by the marker reach; it is empty when there is no clip.
        const QRectF keep = marker_area(clip, size_px, edge_px);
        // Measuring only, a long series is known by the box its markers fill. Nothing is
        // learnt of where a "best" legend would avoid them: it stays inside the frame anyway.
        const SeriesSummary* summary = options_.simplify.level_of_detail ? s.summary() : nullptr;
        // This shortcut applies only when measuring a clipped series that has a summary. No
        // obstacle points are added here, as the comment above explains.
        if (!painter_ && clip && summary) {
            const QRectF spots = device_points_bounds(*summary, s.xs().data(), s.ys().data(), point_map(map), keep);
            const double reach = marker_look(marker, size_px, color, edge_px).reach;
            if (!spots.isNull()) grow(spots.adjusted(-reach, -reach, reach, reach), clip);
            return;
        }
        // raster follows MarkerStamp::usable and vector follows the engine type; both are false
        // without a painter.
        const bool raster = painter_ && MarkerStamp::usable(*painter_);
        const bool vector =
            painter_ && painter_->paintEngine() && painter_->paintEngine()->type() != QPaintEngine::Raster;
        // Sifting needs a clip, a raster or vector painter, simplify and level of detail enabled,
        // and more than 64 points; in every other case each kept position is drawn.
        const bool sift = clip && (raster || vector) && options_.simplify.enabled &&
                          options_.simplify.level_of_detail && s.xs().size() > 64;
        if (!sift) {
            draw_markers(marker_points(s, map, clip ? &keep : nullptr), marker, size_px, color, edge_px, clip);
            return;
        }
        const MarkerLook look = marker_look(marker, size_px, color, edge_px);
        // origin is the painter's translation only. Adding it to the clip turns the clip into the
        // device pixel area that the layer covers.
        const QPointF origin(painter_->worldTransform().dx(), painter_->worldTransform().dy());
        const QRect area = clip->translated(origin).toAlignedRect();
        // Dots of one path are one shape: what shows is their union.
        const bool dots = vector && markers_as_dots(look.edge, look.fill, look.disc);
        MarkerLayer layer(look.shape, look.edge, look.fill, area, origin, dots ? Overlap::Unite : Overlap::Compose);
        const QPolygonF kept = sift_markers(s.summary(), s.xs().data(), s.ys().data(), s.xs().size(), map.x().map(),
                                            map.y().map(), options_.simplify, keep, origin, layer);
        // When sifting keeps nothing, bounds and obstacles stay unchanged.
        if (kept.isEmpty()) return;
        grow(kept.boundingRect().adjusted(-look.reach, -look.reach, look.reach, look.reach), clip);
        obstacle_points_ += kept;
        // On raster the composed layer is painted in one go; on vector only the kept points are
        // drawn, as shapes or dots.
        if (raster)
            layer.paint(*painter_);
        else
            draw_marker_shapes(look, kept);
    }

    // Long polylines are not stroked in one go: one stroke over thousands of crossing
    // segments costs the rasterizer far more than their cover. Solid opaque lines go as the
    // spans a pixel column holds of them (RoundStrokeCover), round caps where pieces meet
    // looking exactly like the round joins of a single stroke. Dashed lines go in short
    // pieces with the dash pattern carried on. Translucent lines are stroked whole:
    // overlapping pieces would show darker. Vector devices get whole polylines: nothing is
    // rasterized here and the files stay small.
    void draw_polylines(const std::vector<QPolygonF>& runs, const QPen& line_pen, const QRectF* clip) {
        // Runs of at most 16 points are stroked whole; longer runs are cut into 16-segment pieces.
        constexpr qsizetype kPiece = 16;
        const double h = line_pen.widthF() / 2;
        const bool raster =
            painter_ && painter_->paintEngine() && painter_->paintEngine()->type() == QPaintEngine::Raster;
        const bool opaque = line_pen.color().alpha() == 255;
        const bool solid = line_pen.style() == Qt::SolidLine;
        // All long solid opaque runs go into one cover and are drawn together after the loop, in a
        // single drawLines call.
        RoundStrokeCover cover(options_.simplify.column_width);
        bool covered = false;
        for (const QPolygonF& run : runs) {
            // Bounds grow per run before the painter check, so measuring and painting agree.
            grow(run.boundingRect().adjusted(-h, -h, h, h), clip);
            if (!painter_) continue;
            if (run.size() <= kPiece || !opaque || !raster) {
                painter_->setPen(line_pen);
                painter_->drawPolyline(run);
            } else if (solid) {
                cover.add(run);
                covered = true;
            } else {
                draw_pieces(run, line_pen, kPiece);
            }
        }
        // covered is only ever set when a painter exists, so painter_ below is never null.
        if (!covered) return;
        const std::vector<QLineF> pieces = cover.pieces();
        QPen round = line_pen;
        round.setCapStyle(Qt::RoundCap);
        painter_->setPen(round);
        painter_->drawLines(pieces.data(), static_cast<int>(pieces.size()));
    }

    // Each piece holds piece + 1 points, so neighbouring pieces share an endpoint. With piece 16
    // and a 40-point run, pieces start at 0, 16 and 32 with 17, 17 and 8 points. The dash offset
    // is the length travelled so far divided by the pen width, because Qt measures dash patterns
    // in pen widths; this keeps the pattern running on across pieces.
    void draw_pieces(const QPolygonF& run, QPen pen, qsizetype piece) {
        double travelled = 0;
        // start + 1 < size makes sure every piece has at least one segment.
        for (qsizetype start = 0; start + 1 < run.size(); start += piece) {
            const qsizetype count = std::min(piece + 1, run.size() - start);
            pen.setDashOffset(travelled / pen.widthF());
            painter_->setPen(pen);
            painter_->drawPolyline(run.constData() + start, static_cast<int>(count));
            for (qsizetype i = start + 1; i < start + count; ++i) travelled += QLineF(run[i - 1], run[i]).length();
        }
    }

    // --- artists ------------------------------------------------------------------

    void draw_artists(const Axes& axes, const QRectF& box) {
        // Hidden artists are dropped; the stable sort keeps the artists' own order among equal
        // zorders.
        const DataTransform map(axes, box);
        std::vector<const Artist*> sorted;
        for (const auto& a : axes.artists())
            if (a->visible) sorted.push_back(a.get());
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const Artist* a, const Artist* b) { return a->zorder < b->zorder; });
        // Plans come back in the same order as sorted, which the walk below depends on when it
        // advances its plan iterator as each layered artist comes up.
        std::vector<PlannedLayer> plans = plan_layers(sorted, map, box);
        std::vector<std::function<void()>> jobs;
        for (PlannedLayer& plan : plans) {
            // A kept layer needs no jobs; it is only laid down again.
            if (plan.kept) continue;
            ++info_.layers_drawn;
            plan.first_job = jobs.size();
            plan.pieces.resize(plan.strips.size());
            for (size_t k = 0; k < plan.strips.size(); ++k)
                jobs.emplace_back([this, &plan, k, &map, &box] { plan.pieces[k] = draw_layer(plan, k, map, box); });
        }
        std::optional<JobBatch> batch;
        if (!jobs.empty()) batch.emplace(std::move(jobs));
        auto plan = plans.begin();
        for (const Artist* a : sorted) {
            // An artist with a plan is laid down from its layer; every other artist is drawn here,
            // on the calling thread, while the strip jobs run.
            if (plan != plans.end() && plan->series == a) {
                if (!plan->kept) {
                    // Waiting on each strip job right before its plan is laid down lets earlier
                    // artists be drawn while the layer is still being made.
                    for (size_t k = 0; k < plan->strips.size(); ++k) batch->wait(plan->first_job + k);
                    plan->fresh.key = plan->key;
                    for (Layer& piece : plan->pieces) plan->fresh.merge(std::move(piece));
                }
                lay(*plan++, box);
            } else {
                draw_artist(*a, map, box);
            }
        }
        // Fresh layers are handed to the cache only after every plan has been laid down, because
        // lay() reads plan.fresh.
        if (options_.layers)
            for (PlannedLayer& p : plans)
                if (!p.kept) options_.layers->keep(std::move(p.fresh));
    }

    void draw_artist(const Artist& a, const DataTransform& map, const QRectF& box) {
        // Only artists with their clip flag set are clipped to the axes box and have their bounds
        // cut to it.
        const QRectF* clip = a.clip ? &box : nullptr;
        // Intersect with whatever clip the caller set (a widget's update region).
        if (painter_ && clip) {
            painter_->save();
            painter_->setClipRect(box, Qt::IntersectClip);
        }
        switch (a.kind()) {
            case ArtistKind::Line:
            case ArtistKind::Scatter:
                draw_series(static_cast<const PointSeries&>(a), look_of(a), map, clip);
                break;
            case ArtistKind::Sticks:
                draw_sticks(static_cast<const Sticks&>(a), map, box, clip);
                break;
            case ArtistKind::AxLine:
                draw_axline(static_cast<const AxLine&>(a), map, box, clip);
                break;
            case ArtistKind::Arrow:
                draw_arrow(static_cast<const Arrow&>(a), map, clip);
                break;
            case ArtistKind::Text:
                draw_text_artist(static_cast<const Text&>(a), map);
                break;
        }
        if (painter_ && clip) painter_->restore();
    }

    // --- layers of long series ------------------------------------------------------
    //
    // A long series inside the frame is drawn on a layer of its own, on a spare core while
    // the rest of the figure is drawn, and the layer laid down in its place in the order.
    // An interactive canvas keeps the layers, so that a series it has drawn is not drawn
    // again until its data, look or view changes.

    static constexpr size_t kLayeredPoints = 1 << 16;

    // One long series to be drawn through a layer, plus the job bookkeeping for making that layer.
    struct PlannedLayer {
        const PointSeries* series = nullptr;
        LayerKey key;
        QPointF origin;               // where the painter puts figure pixel (0, 0)
        const Layer* kept = nullptr;  // laid down again, moved when `draft`
        bool draft = false;
        std::vector<QRect> strips;  // of `key.area`, drawn side by side
        // Index in the job batch of the job for strip 0; strip k is job first_job + k.
        size_t first_job = 0;
        std::vector<Layer> pieces;  // one per strip
        Layer fresh;                // drawn for this drawing
    };

    // Columns of the frame, one per core: a series inside one column is drawn only from the
    // part of its summary that reaches it.
    static std::vector<QRect> strips_of(const QRect& area) {
        // The number of strips is the hardware thread count clamped to 1–4, and a reported count
        // of 0 becomes 1. Integer division makes the strips tile the area with no gap: a width of
        // 1000 in 4 strips starts strips at 0, 250, 500 and 750. An area narrower than n skips the
        // empty strips.
        const int n = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
        std::vector<QRect> strips;
        for (int k = 0; k < n; ++k) {
            const int left = area.left() + area.width() * k / n, right = area.left() + area.width() * (k + 1) / n;
            if (right > left) strips.emplace_back(left, area.top(), right - left, area.height());
        }
        return strips;
    }

    std::vector<PlannedLayer> plan_layers(const std::vector<const Artist*>& artists, const DataTransform& map,
                                          const QRectF& box) {
        std::vector<PlannedLayer> plans;
        // Layers are planned only for a painter that allows stamping and with both simplify and
        // level of detail enabled; in any other case no plans are made and lay() is never reached.
        if (!painter_ || !MarkerStamp::usable(*painter_) || !options_.simplify.enabled ||
            !options_.simplify.level_of_detail)
            return plans;
        const QPointF origin(painter_->worldTransform().dx(), painter_->worldTransform().dy());
        for (const Artist* a : artists) {
            // Only clipped lines and scatters with at least 65536 points get a layer.
            if (!a->clip || (a->kind() != ArtistKind::Line && a->kind() != ArtistKind::Scatter)) continue;
            const auto& series = static_cast<const PointSeries&>(*a);
            if (series.xs().size() < kLayeredPoints) continue;
            series.summary();  // made here, before the columns' jobs would race to make it
            PlannedLayer plan;
            plan.series = &series;
            plan.origin = origin;
            // The key ties the layer to the artist, its data version, its look, the device area,
            // the dpi, the simplify settings and both axis mappings. A change in any of them stops
            // an exact match.
            plan.key = LayerKey{a->id(),  series.data_version(), look_of(*a), box.translated(origin).toAlignedRect(),
                                dpi_,     options_.simplify,     map.x().map(), map.y().map()};
            plan.strips = strips_of(plan.key.area);
            plans.push_back(std::move(plan));
        }
        // Without a canvas keeping them, layers pay only when they are drawn side by side.
        if (!options_.layers) {
            // A lone plan with a single strip gains no parallelism and is dropped, so its series
            // is drawn directly.
            if (plans.size() == 1 && plans.front().strips.size() == 1) plans.clear();
            return plans;
        }
        for (PlannedLayer& plan : plans) {
            // Each planned artist is recorded as layered whether or not its layer is reused, so
            // run() tells the cache to keep it.
            layered_.push_back(plan.key.artist);
            const Layer* kept = options_.layers->find(plan.key.artist);
            // An exact match is reused as it is. When drafts are allowed and only the view
            // differs, the old layer is shown moved by the view change, as a draft.
            if (kept && kept->key.matches(plan.key)) {
                plan.kept = kept;
            } else if (kept && options_.layers->drafts && kept->key.same_but_view(plan.key)) {
                plan.kept = kept;
                plan.draft = true;
            }
        }
        return plans;
    }

    // Runs on any thread: touches nothing of this renderer but what it only reads.
    Layer draw_layer(const PlannedLayer& plan, size_t strip, const DataTransform& map, const QRectF& box) const {
        // Each strip is drawn into its own transparent premultiplied image; the translation maps
        // figure pixels onto the strip's local pixels.
        Layer layer;
        const QRect area = plan.strips[strip];
        layer.pieces.push_back({area, QImage(area.size(), QImage::Format_ARGB32_Premultiplied)});
        QImage& image = layer.pieces.back().image;
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.translate(plan.origin - QPointF(area.topLeft()));
        // The strip in figure pixels; its outer sides are those of the frame.
        QRectF clip = QRectF(area).translated(-plan.origin) & box;
        // The outermost strips take the frame's own left and right sides, while inner strips meet
        // at whole device pixels.
        if (area.left() == plan.key.area.left()) clip.setLeft(box.left());
        if (area.right() == plan.key.area.right()) clip.setRight(box.right());
        painter.setClipRect(clip);
        RenderOptions options = options_;
        // The inner renderer gets no cache and no marker sink, so it plans no layers of its own
        // and paints its markers into the image.
        options.layers = nullptr;
        options.marker_sink = nullptr;
        Renderer renderer(figure_, &painter, options);
        renderer.draw_series(*plan.series, plan.key.look, map, &clip);
        // Bounds and obstacles go back inside the layer so that lay() adds them on the calling
        // thread.
        layer.bounds = renderer.bounds_;
        layer.lines = std::move(renderer.obstacle_lines_);
        layer.points = std::move(renderer.obstacle_points_);
        return layer;
    }

    void lay(const PlannedLayer& plan, const QRectF& box) {
        const Layer& layer = plan.kept ? *plan.kept : plan.fresh;
        // For a draft, the stored layer is moved from its old view to the current one; bounds and
        // obstacles are moved with it so that legend placement sees them where they now appear.
        const QTransform move = plan.draft ? layer.key.view_change(plan.key) : QTransform();
        grow(move.mapRect(layer.bounds), &box);
        for (const QPolygonF& line : layer.lines) obstacle_lines_.push_back(move.map(line));
        obstacle_points_ += move.map(layer.points);
        info_.draft = info_.draft || plan.draft;
        painter_->save();
        painter_->setClipRect(box, Qt::IntersectClip);
        if (plan.draft) {
            painter_->setWorldTransform(move, true);
            painter_->setRenderHint(QPainter::SmoothPixmapTransform, false);  // a draft, quickly
            // Draft pieces are drawn in figure pixels (area minus origin) under the moved
            // transform.
            for (const Layer::Piece& piece : layer.pieces)
                painter_->drawImage(QPointF(piece.area.topLeft()) - plan.origin, piece.image);
        } else {
            // Piece areas are in device pixels, so the transform is cleared and each image lands
            // on whole pixels with no resampling.
            painter_->resetTransform();  // the pieces lie on whole device pixels
            for (const Layer::Piece& piece : layer.pieces) painter_->drawImage(piece.area.topLeft(), piece.image);
        }
        painter_->restore();
    }

    // Where a marker centre must lie for any of it to show inside the clip box.
    static QRectF marker_area(const QRectF* clip, double size_px, double edge_px) {
        // Without a clip the result is empty. With a 10 px marker and a 1 px edge the clip grows
        // by 5 × 1.414 + 1 ≈ 8.07 px on each side.
        if (!clip) return {};
        const double reach = size_px / 2 * std::numbers::sqrt2 + edge_px;
        return clip->adjusted(-reach, -reach, reach, reach);
    }

    PointMap point_map(const DataTransform& map) const {
        // The lambda holds map by reference, so the returned PointMap must not outlive the map it
        // was made from.
        return [&map](double x, double y, QPointF& out) { return map.to_pixel(x, y, out); };
    }

    // Marker positions of a series: through its summary when it has one.
    QPolygonF marker_points(const PointSeries& s, const DataTransform& map, const QRectF* keep) const {
        // With level of detail enabled, positions come from the series summary; otherwise every
        // point is mapped directly.
        if (const SeriesSummary* summary = options_.simplify.level_of_detail ? s.summary() : nullptr)
            return device_points(*summary, s.xs().data(), s.ys().data(), point_map(map), options_.simplify, keep);
        return device_points(s.xs().data(), s.ys().data(), s.xs().size(), point_map(map), options_.simplify, keep);
    }

    SeriesLook look_of(const Artist& a) const {
        SeriesLook look;
        if (a.kind() == ArtistKind::Line) {
            const LineProps& p = static_cast<const Line&>(a).props;
            look.color = with_alpha(p.color, a.alpha);
            // With style None or a non-positive width, line_px and line_style keep SeriesLook's
            // defaults, and draw_series strokes the line only when line_px is positive.
            if (p.style != LineStyle::None && p.width_pt > 0) {
                look.line_px = points_to_px(p.width_pt, dpi_);
                look.line_style = p.style;
            }
            look.marker = p.marker;
            look.marker_px = points_to_px(p.marker_size_pt, dpi_);
            look.edge_px = points_to_px(p.marker_edge_width_pt, dpi_);
        } else if (a.kind() == ArtistKind::Scatter) {
            const ScatterProps& p = static_cast<const Scatter&>(a).props;
            look.color = with_alpha(p.color, a.alpha);
            look.marker = p.marker;
            // A scatter size is an area in pt², so its square root gives the marker width in
            // points: an area of 36 gives 6 pt. Negative areas count as 0.
            look.marker_px = points_to_px(std::sqrt(std::max(0.0, p.area_pt2)), dpi_);
            look.edge_px = points_to_px(p.edge_width_pt, dpi_);
        }
        return look;
    }

    // A line's polyline and markers, or a scatter's markers.
    void draw_series(const PointSeries& s, const SeriesLook& look, const DataTransform& map, const QRectF* clip) {
        if (look.line_px > 0) {
            std::vector<QPolygonF> runs;
            if (const SeriesSummary* summary = options_.simplify.level_of_detail ? s.summary() : nullptr) {
                // Beyond the frame by more than the line's reach nothing of a stroke shows.
                const double reach = look.line_px + 2;
                const QRectF seen = clip ? clip->adjusted(-reach, -reach, reach, reach) : QRectF();
                runs = device_polylines(*summary, s.xs().data(), s.ys().data(), point_map(map), options_.simplify,
                                        clip ? &seen : nullptr);
            } else {
                runs = device_polylines(s.xs().data(), s.ys().data(), s.xs().size(), point_map(map),
                                        options_.simplify);
            }
            draw_polylines(runs, pen(look.color, look.line_px, look.line_style, Qt::SquareCap), clip);
            // Runs are added to the obstacles even when measuring, so best legend placement avoids
            // the lines.
            obstacle_lines_.insert(obstacle_lines_.end(), runs.begin(), runs.end());
        }
        draw_series_markers(s, map, look.marker, look.marker_px, look.color, look.edge_px, clip);
    }

    void draw_sticks(const Sticks& s, const DataTransform& map, const QRectF& box, const QRectF* clip) {
        const double base = map.y().to_pixel(s.baseline());
        // A baseline with no finite pixel position draws nothing.
        if (!std::isfinite(base)) return;
        // Sticks in one pixel column overlap into one span from the baseline.
        std::vector<QLineF> lines;
        // Merging starts when there are more than 4 sticks per pixel of the box width. There are
        // width + 3 columns because index c = floor(x − left) + 1 lets points just left of the box
        // (c = 0) and slightly past its right edge still fit.
        const bool merge = options_.simplify.enabled && s.xs().size() > static_cast<size_t>(4 * box.width());
        std::vector<std::pair<double, double>> columns;
        // Every column starts at (base, base), so each merged span always reaches the baseline.
        if (merge) columns.assign(static_cast<size_t>(box.width()) + 3, {base, base});
        for (size_t i = 0; i < s.xs().size(); ++i) {
            QPointF p;
            if (!map.to_pixel(s.xs()[i], s.ys()[i], p)) continue;
            if (merge) {
                const double c = std::floor(p.x() - box.left()) + 1;
                if (c < 0 || c >= static_cast<double>(columns.size())) continue;
                auto& span = columns[static_cast<size_t>(c)];
                span.first = std::min(span.first, p.y());
                span.second = std::max(span.second, p.y());
            } else {
                lines.emplace_back(p.x(), base, p.x(), p.y());
            }
        }
        if (merge)
            for (size_t c = 0; c < columns.size(); ++c)
                if (columns[c].first != columns[c].second) {
                    // The column index maps back to the pixel centre: with box.left 100, x = 105.3
                    // gives c = 6 and a stick at 100 + 6 − 0.5 = 105.5, the middle of pixel column
                    // 105.
                    const double x = box.left() + static_cast<double>(c) - 0.5;
                    lines.emplace_back(x, columns[c].first, x, columns[c].second);
                }
        const double w = points_to_px(s.props.width_pt, dpi_);
        for (const QLineF& l : lines) {
            // Flat caps add no length, so bounds are widened only sideways, by half the stick
            // width.
            grow(QRectF(l.p1(), l.p2()).normalized().adjusted(-w / 2, 0, w / 2, 0), clip);
            obstacle_lines_.push_back(QPolygonF({l.p1(), l.p2()}));
        }
        // Bounds and obstacles are recorded even for style None; only the painting is skipped.
        if (!painter_ || s.props.style == LineStyle::None) return;
        painter_->setPen(pen(with_alpha(s.props.color, s.alpha), w, s.props.style, Qt::FlatCap));
        painter_->drawLines(lines.data(), static_cast<int>(lines.size()));
    }

    // A horizontal line spans the full box width at the value's y, and a vertical line spans the
    // full box height at the value's x.
    void draw_axline(const AxLine& l, const DataTransform& map, const QRectF& box, const QRectF* clip) {
        QLineF line;
        if (l.orientation() == Orientation::Horizontal) {
            const double y = map.y().to_pixel(l.value());
            if (!std::isfinite(y)) return;
            line = QLineF(box.left(), y, box.right(), y);
        } else {
            const double x = map.x().to_pixel(l.value());
            if (!std::isfinite(x)) return;
            line = QLineF(x, box.top(), x, box.bottom());
        }
        stroke_item(StrokeItem{line, points_to_px(l.props.width_pt, dpi_), with_alpha(l.props.color, l.alpha),
                               l.props.style, Qt::FlatCap},
                    clip);
    }

    void draw_arrow(const Arrow& a, const DataTransform& map, const QRectF* clip) {
        QPointF start, end;
        if (!map.to_pixel(a.x1(), a.y1(), start) || !map.to_pixel(a.x2(), a.y2(), end)) return;
        const QColor color = with_alpha(a.props.color, a.alpha);
        const double w = points_to_px(a.props.width_pt, dpi_);
        const QPen line_pen = pen(color, w, a.props.style, Qt::FlatCap);
        draw_polylines({QPolygonF({start, end})}, line_pen, clip);
        // The head's length is 0.4 and its half width 0.2 of head_size_pt. For a tip at (10, 0)
        // drawn from (0, 0), u = (1, 0) and n = (0, 1); with a length of 4 and a half width of 2
        // the head is (6, 2), (10, 0), (6, −2).
        const double length = points_to_px(0.4 * a.head_size_pt, dpi_);
        const double half_width = points_to_px(0.2 * a.head_size_pt, dpi_);
        auto head = [&](QPointF tip, QPointF from) {
            const QPointF d = tip - from;
            const double norm = std::hypot(d.x(), d.y());
            // Start and end on the same pixel give no direction, so no head is drawn.
            if (norm == 0) return;
            const QPointF u = d / norm, n(-u.y(), u.x());
            const QPolygonF v{tip - u * length + n * half_width, tip, tip - u * length - n * half_width};
            draw_polylines({v}, pen(color, w, LineStyle::Solid, Qt::RoundCap), clip);
        };
        if (a.heads == ArrowHeads::Start || a.heads == ArrowHeads::Both) head(start, end);
        if (a.heads == ArrowHeads::End || a.heads == ArrowHeads::Both) head(end, start);
    }

    void draw_text_artist(const Text& t, const DataTransform& map) {
        QPointF anchor;
        // A text whose anchor does not map to a pixel, or whose text is empty, draws nothing.
        if (!map.to_pixel(t.x(), t.y(), anchor) || t.text().isEmpty()) return;
        PlacedText placed = place_text(t.text(), t.props.font, with_alpha(t.props.color, t.alpha), anchor,
                                       t.props.halign, t.props.valign, t.props.rotation_deg, dpi_);
        draw_text(placed);
    }

    // --- legend -------------------------------------------------------------------

    void draw_legend(const Legend& legend, const QRectF& box) {
        // The pad is given in font sizes, so it scales with the legend font. Best placement uses
        // the obstacles gathered so far, which is why legends come after all artists.
        const LegendParams& p = legend.params;
        LegendLayout layout = layout_legend(legend, dpi_);
        const double fs = points_to_px(p.font.size_pt, dpi_);
        const double pad = p.border_axes_pad * fs;
        const LegendLoc loc = p.loc == LegendLoc::Best
                                  ? best_legend_location(layout.size, box, pad, obstacle_lines_, obstacle_points_)
                                  : p.loc;
        const QRectF frame = legend_box_at(loc, layout.size, box, pad);
        info_.legends.emplace_back(&legend, frame);
        if (p.frame_on) {
            const double fw = points_to_px(p.frame_width_pt, dpi_);
            grow(frame.adjusted(-fw / 2, -fw / 2, fw / 2, fw / 2), nullptr);
            if (painter_) {
                painter_->setBrush(with_alpha(p.face_color, p.frame_alpha));
                if (fw > 0)
                    painter_->setPen(pen(with_alpha(p.edge_color, p.frame_alpha), fw, LineStyle::Solid, Qt::FlatCap));
                else
                    painter_->setPen(Qt::NoPen);
                // The corner radius is 0.2 font sizes.
                const double r = 0.2 * fs;
                painter_->drawRoundedRect(frame, r, r);
                painter_->setBrush(Qt::NoBrush);
            }
        }
        // Row boxes and anchors are relative to the frame; they are moved here on a local copy of
        // the layout.
        for (LegendRow& row : layout.rows) {
            const QRectF hb = row.handle_box.translated(frame.topLeft());
            draw_handle(*row.handle, hb, p.marker_scale);
            row.text.anchor += frame.topLeft();
            draw_text(row.text);
        }
    }

    // Line-like artists get a stroke across the middle of the handle box; markers sit at its
    // centre, scaled by marker_scale. A Text artist gets no handle.
    void draw_handle(const Artist& a, const QRectF& hb, double marker_scale) {
        const QLineF across(hb.left(), hb.center().y(), hb.right(), hb.center().y());
        const QPolygonF centre{hb.center()};
        auto stroke = [&](const QColor& c, double width_pt, LineStyle style) {
            if (style == LineStyle::None || width_pt <= 0) return;
            stroke_item(StrokeItem{across, points_to_px(width_pt, dpi_), with_alpha(c, a.alpha), style, Qt::FlatCap},
                        nullptr);
        };
        switch (a.kind()) {
            case ArtistKind::Line: {
                const LineProps& p = static_cast<const Line&>(a).props;
                stroke(p.color, p.width_pt, p.style);
                draw_markers(centre, p.marker, points_to_px(p.marker_size_pt * marker_scale, dpi_),
                             with_alpha(p.color, a.alpha), points_to_px(p.marker_edge_width_pt, dpi_), nullptr);
                break;
            }
            case ArtistKind::Scatter: {
                const ScatterProps& p = static_cast<const Scatter&>(a).props;
                draw_markers(centre, p.marker, points_to_px(std::sqrt(std::max(0.0, p.area_pt2)) * marker_scale, dpi_),
                             with_alpha(p.color, a.alpha), points_to_px(p.edge_width_pt, dpi_), nullptr);
                break;
            }
            case ArtistKind::Sticks: {
                const StrokeProps& p = static_cast<const Sticks&>(a).props;
                stroke(p.color, p.width_pt, p.style);
                break;
            }
            case ArtistKind::AxLine: {
                const StrokeProps& p = static_cast<const AxLine&>(a).props;
                stroke(p.color, p.width_pt, p.style);
                break;
            }
            case ArtistKind::Arrow: {
                const StrokeProps& p = static_cast<const Arrow&>(a).props;
                stroke(p.color, p.width_pt, p.style);
                break;
            }
            case ArtistKind::Text:
                break;
        }
    }

    const Figure& figure_;
    QPainter* painter_;
    // The options are a copy, so draw_layer can clear the cache and sink on its own copy without
    // touching the caller's.
    RenderOptions options_;
    double dpi_;
    const QPaintDevice* device_;
    // Starts as a null rect and ends as the union of every grown rect; it goes out as
    // RenderInfo::drawn.
    QRectF bounds_;
    // Lines and marker centres in figure pixels; only best legend placement reads them.
    std::vector<QPolygonF> obstacle_lines_;
    QPolygonF obstacle_points_;
    std::vector<ArtistId> layered_;  // series given a layer the cache keeps
    RenderInfo info_;
};

}  // namespace

// Draws the figure as it stands; a null painter measures only. It does not call prepare().
RenderInfo render_figure(const Figure& figure, QPainter* painter, const RenderOptions& options) {
    return Renderer(figure, painter, options).run();
}

RenderInfo draw_figure(Figure& figure, QPainter& painter, const RenderOptions& options) {
    // prepare() runs first, so the figure is brought up to date before it is drawn.
    figure.prepare();
    return render_figure(figure, &painter, options);
}

// The dot spans the shape's width plus the edge width when an edge is drawn: an 8 px circle with a
// 1 px edge gives a 9 px dot.
double marker_dot_width(const QPainterPath& shape, const QPen& edge) {
    return shape.boundingRect().width() + (edge.style() == Qt::NoPen ? 0.0 : edge.widthF());
}

// A round-capped dot looks like the marker only for an opaque filled circle whose edge is absent
// or the same colour as the fill; every other marker is drawn as its shape.
bool markers_as_dots(const QPen& edge, const QBrush& fill, bool disc) {
    return disc && fill.style() != Qt::NoBrush && fill.color().alpha() == 255 &&
           (edge.style() == Qt::NoPen || edge.color() == fill.color());
}

}  // namespace quorvex::figure
