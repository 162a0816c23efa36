#include "palette/dominantcolors.h"

#include "color/oklab.h"
#include "palette/imagedownscaler.h"
#include "palette/seededrandom.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace huewick {

namespace {

// The fixed seed of the k-means++ starts.
constexpr std::uint64_t kSeed = 0x48756577'69636B31ULL;
// k-means runs from this many starts; the one with the least spread wins.
constexpr int kStarts = 4;
// Each run stops when no pixel changes its colour, or after this many rounds.
constexpr int kMaxRounds = 300;
// Pixels whose OKLab coordinates agree to this step are counted together (their exact weighted
// mean kept), which makes a flat image cheap and changes nothing that matters.
constexpr double kBinsPerUnit = 128;

struct Sample {
    OKLab lab;
    double weight = 0;
};

// The visible pixels as weighted OKLab samples, identical and near-identical ones combined.
std::vector<Sample> samplesOf(const LinearImage& image) {
    struct Keyed {
        std::uint64_t key;
        Sample sample;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(image.pixels.size());
    auto bin = [](double v) {
        return std::uint64_t(std::clamp(std::lround((v + 1.0) * kBinsPerUnit), 0L, 4095L));
    };
    for (const LinearImage::Pixel& p : image.pixels) {
        if (!(p.alpha > 0))
            continue;
        const double a = p.alpha;
        const OKLab lab =
            OKLab::fromLinearSRGB({std::clamp(p.red / a, 0.0, 1.0), std::clamp(p.green / a, 0.0, 1.0),
                                   std::clamp(p.blue / a, 0.0, 1.0)});
        keyed.push_back({bin(lab.l) << 24 | bin(lab.a) << 12 | bin(lab.b), {lab, a}});
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& x, const Keyed& y) {
        if (x.key != y.key)
            return x.key < y.key;
        const OKLab &p = x.sample.lab, &q = y.sample.lab;
        return p.l != q.l ? p.l < q.l : p.a != q.a ? p.a < q.a : p.b < q.b;
    });
    std::vector<Sample> samples;
    for (std::size_t i = 0; i < keyed.size();) {
        std::size_t j = i;
        double w = 0, l = 0, a = 0, b = 0;
        bool same = true;
        for (; j < keyed.size() && keyed[j].key == keyed[i].key; ++j) {
            const Sample& s = keyed[j].sample;
            same = same && s.lab == keyed[i].sample.lab;
            w += s.weight;
            l += s.weight * s.lab.l;
            a += s.weight * s.lab.a;
            b += s.weight * s.lab.b;
        }
        // A bin of one colour keeps it exactly.
        samples.push_back({same ? keyed[i].sample.lab : OKLab{l / w, a / w, b / w}, w});
        i = j;
    }
    return samples;
}

struct Clustering {
    std::vector<OKLab> centres;
    std::vector<int> assignment; // per sample
    double spread = 0;           // the weighted sum of squared distances to the centres
};

int nearest(const OKLab& lab, const std::vector<OKLab>& centres, double* distance = nullptr) {
    int best = 0;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (std::size_t c = 0; c < centres.size(); ++c) {
        const double d = lab.squaredDistance(centres[c]);
        if (d < bestDistance) {
            bestDistance = d;
            best = int(c);
        }
    }
    if (distance)
        *distance = bestDistance;
    return best;
}

// The index of the sample that a draw of `target` in 0...sum(weights) lands on.
std::size_t drawn(const std::vector<double>& weights, double target) {
    double running = 0;
    std::size_t last = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        if (weights[i] <= 0)
            continue;
        running += weights[i];
        last = i;
        if (target < running)
            return i;
    }
    return last;
}

// Greedy k-means++: each next centre is the best of a few candidates drawn in proportion to the
// weighted squared distance to the centres so far. Stops early when every sample is a centre.
std::vector<OKLab> startCentres(const std::vector<Sample>& samples, int k, SeededRandom& random) {
    std::vector<double> weights(samples.size());
    double total = 0;
    for (std::size_t i = 0; i < samples.size(); ++i)
        total += weights[i] = samples[i].weight;
    std::vector<OKLab> centres{samples[drawn(weights, random.unit() * total)].lab};
    std::vector<double> nearestDistance(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
        nearestDistance[i] = samples[i].lab.squaredDistance(centres[0]);
    const int candidates = 2 + int(std::log(double(k)));
    std::vector<double> pull(samples.size());
    while (int(centres.size()) < k) {
        double potential = 0;
        for (std::size_t i = 0; i < samples.size(); ++i)
            potential += pull[i] = samples[i].weight * nearestDistance[i];
        if (!(potential > 0))
            break;
        std::size_t best = 0;
        double bestPotential = std::numeric_limits<double>::infinity();
        for (int c = 0; c < candidates; ++c) {
            const std::size_t candidate = drawn(pull, random.unit() * potential);
            double after = 0;
            for (std::size_t i = 0; i < samples.size(); ++i)
                after += samples[i].weight *
                         std::min(nearestDistance[i], samples[i].lab.squaredDistance(samples[candidate].lab));
            if (after < bestPotential) {
                bestPotential = after;
                best = candidate;
            }
        }
        centres.push_back(samples[best].lab);
        for (std::size_t i = 0; i < samples.size(); ++i)
            nearestDistance[i] =
                std::min(nearestDistance[i], samples[i].lab.squaredDistance(samples[best].lab));
    }
    return centres;
}

// Lloyd's rounds from the start until no sample changes its centre. A centre left with no
// samples moves to the sample farthest from its own centre.
Clustering refine(const std::vector<Sample>& samples, std::vector<OKLab> centres) {
    Clustering out;
    out.assignment.assign(samples.size(), -1);
    std::vector<double> distance(samples.size());
    for (int round = 0; round < kMaxRounds; ++round) {
        bool changed = false;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const int c = nearest(samples[i].lab, centres, &distance[i]);
            changed = changed || c != out.assignment[i];
            out.assignment[i] = c;
        }
        if (!changed)
            break;
        std::vector<double> w(centres.size()), l(centres.size()), a(centres.size()), b(centres.size());
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const auto c = std::size_t(out.assignment[i]);
            const Sample& s = samples[i];
            w[c] += s.weight;
            l[c] += s.weight * s.lab.l;
            a[c] += s.weight * s.lab.a;
            b[c] += s.weight * s.lab.b;
        }
        for (std::size_t c = 0; c < centres.size(); ++c) {
            if (w[c] > 0) {
                centres[c] = {l[c] / w[c], a[c] / w[c], b[c] / w[c]};
                continue;
            }
            std::size_t farthest = 0;
            double most = -1;
            for (std::size_t i = 0; i < samples.size(); ++i)
                if (samples[i].weight * distance[i] > most) {
                    most = samples[i].weight * distance[i];
                    farthest = i;
                }
            centres[c] = samples[farthest].lab;
            distance[farthest] = 0;
        }
    }
    out.spread = 0;
    for (std::size_t i = 0; i < samples.size(); ++i)
        out.spread +=
            samples[i].weight * samples[i].lab.squaredDistance(centres[std::size_t(out.assignment[i])]);
    out.centres = std::move(centres);
    return out;
}

struct Cluster {
    OKLab centre;
    double weight = 0;
    std::vector<std::size_t> members; // sample indices
};

// Joins the closest two clusters while any two are closer than the merge distance.
void mergeClose(std::vector<Cluster>& clusters) {
    const double limit = DominantColors::kMergeDistance * DominantColors::kMergeDistance;
    while (clusters.size() > 1) {
        std::size_t first = 0, second = 0;
        double closest = std::numeric_limits<double>::infinity();
        for (std::size_t i = 0; i < clusters.size(); ++i)
            for (std::size_t j = i + 1; j < clusters.size(); ++j) {
                const double d = clusters[i].centre.squaredDistance(clusters[j].centre);
                if (d < closest) {
                    closest = d;
                    first = i;
                    second = j;
                }
            }
        if (!(closest < limit))
            return;
        Cluster& into = clusters[first];
        const Cluster& from = clusters[second];
        const double w = into.weight + from.weight;
        into.centre = {(into.centre.l * into.weight + from.centre.l * from.weight) / w,
                       (into.centre.a * into.weight + from.centre.a * from.weight) / w,
                       (into.centre.b * into.weight + from.centre.b * from.weight) / w};
        into.weight = w;
        into.members.insert(into.members.end(), from.members.begin(), from.members.end());
        clusters.erase(clusters.begin() + std::ptrdiff_t(second));
    }
}

} // namespace

std::vector<ImageColor> DominantColors::extract(const LinearImage& image, int count) {
    const std::vector<Sample> samples = samplesOf(image);
    if (samples.empty())
        return {};
    const int k = std::min(std::clamp(count, 1, kMaxCount), int(samples.size()));

    SeededRandom random(kSeed);
    Clustering best;
    best.spread = std::numeric_limits<double>::infinity();
    for (int start = 0; start < kStarts; ++start) {
        Clustering run = refine(samples, startCentres(samples, k, random));
        if (run.spread < best.spread)
            best = std::move(run);
        if (best.spread == 0) // every sample is a centre: nothing can do better
            break;
    }

    std::vector<Cluster> clusters(best.centres.size());
    double total = 0;
    for (std::size_t c = 0; c < clusters.size(); ++c)
        clusters[c].centre = best.centres[c];
    for (std::size_t i = 0; i < samples.size(); ++i) {
        Cluster& cluster = clusters[std::size_t(best.assignment[i])];
        cluster.weight += samples[i].weight;
        cluster.members.push_back(i);
        total += samples[i].weight;
    }
    std::erase_if(clusters, [](const Cluster& c) { return !(c.weight > 0); });
    mergeClose(clusters);

    // The small ones go; their pixels count for the nearest colour that stays. The largest
    // always stays (with at most 16 colours it covers at least a sixteenth).
    std::vector<Cluster> kept, dropped;
    for (Cluster& c : clusters)
        (c.weight / total < kMinimumShare ? dropped : kept).push_back(std::move(c));
    std::vector<OKLab> keptCentres;
    keptCentres.reserve(kept.size());
    for (const Cluster& c : kept)
        keptCentres.push_back(c.centre);
    for (const Cluster& c : dropped)
        for (std::size_t i : c.members)
            kept[std::size_t(nearest(samples[i].lab, keptCentres))].weight += samples[i].weight;

    std::sort(kept.begin(), kept.end(), [](const Cluster& x, const Cluster& y) {
        if (x.weight != y.weight)
            return x.weight > y.weight;
        const OKLab &p = x.centre, &q = y.centre;
        return p.l != q.l ? p.l > q.l : p.a != q.a ? p.a > q.a : p.b > q.b;
    });
    std::vector<ImageColor> out;
    out.reserve(kept.size());
    for (const Cluster& c : kept)
        out.push_back({c.centre.toSRGB(1.0), c.weight / total});
    return out;
}

std::vector<ImageColor> DominantColors::fromImage(const ImageView& image, int count) {
    return extract(ImageDownscaler::downscale(image, kSampleSide), count);
}

} // namespace huewick
