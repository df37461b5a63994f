#include "NearestName.h"

#include <algorithm>
#include <cstddef>
#include <numeric>

namespace brenvik
{
	namespace
	{
		// Insertions, deletions, replacements and swaps of two neighbours (the commonest slip of
		// typing, "Rihgt") that turn one name into the other.
		size_t EditDistance(const std::string& i_from, const std::string& i_to)
		{
			const size_t width = i_to.size() + 1;
			std::vector<size_t> table((i_from.size() + 1) * width);
			const auto at = [&](const size_t i, const size_t j) -> size_t&
			{
				return table[i * width + j];
			};
			std::iota(table.begin(), table.begin() + static_cast<std::ptrdiff_t>(width), size_t{0});
			for (size_t i = 1; i <= i_from.size(); ++i)
			{
				at(i, 0) = i;
				for (size_t j = 1; j <= i_to.size(); ++j)
				{
					const size_t replace = at(i - 1, j - 1) + (i_from[i - 1] == i_to[j - 1] ? 0 : 1);
					at(i, j) = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, replace});
					if (i > 1 && j > 1 && i_from[i - 1] == i_to[j - 2] && i_from[i - 2] == i_to[j - 1])
					{
						at(i, j) = std::min(at(i, j), at(i - 2, j - 2) + 1);
					}
				}
			}
			return at(i_from.size(), i_to.size());
		}
	}

	std::string FindNearestName(const std::string& i_name, const std::vector<std::string>& i_knownNames)
	{
		std::string nearest;
		size_t nearestDistance = 0;
		for (const std::string& known : i_knownNames)
		{
			// The lengths' difference is at least the distance: a long text is no misspelling.
			const size_t lengthDifference =
				i_name.size() > known.size() ? i_name.size() - known.size() : known.size() - i_name.size();
			if (lengthDifference * 3 > known.size())
			{
				continue;
			}
			const size_t distance = EditDistance(i_name, known);
			// A third of the name may be wrong; beyond that a suggestion misleads more than it helps.
			if (distance * 3 <= known.size() && (nearest.empty() || distance < nearestDistance))
			{
				nearest = known;
				nearestDistance = distance;
			}
		}
		return nearest;
	}
}
