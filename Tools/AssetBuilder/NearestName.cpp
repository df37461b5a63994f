#include "NearestName.h"

#include <algorithm>
#include <numeric>

namespace brenvik::Assets
{
	namespace
	{
		// Insertions, deletions and replacements that turn one name into the other.
		size_t EditDistance(const std::string& i_from, const std::string& i_to)
		{
			std::vector<size_t> row(i_to.size() + 1);
			std::iota(row.begin(), row.end(), size_t{0});
			for (size_t i = 1; i <= i_from.size(); ++i)
			{
				size_t diagonal = row[0];
				row[0] = i;
				for (size_t j = 1; j <= i_to.size(); ++j)
				{
					const size_t above = row[j];
					row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (i_from[i - 1] == i_to[j - 1] ? 0 : 1)});
					diagonal = above;
				}
			}
			return row[i_to.size()];
		}
	}

	std::string FindNearestName(const std::string& i_name, const std::vector<std::string>& i_knownNames)
	{
		std::string nearest;
		size_t nearestDistance = 0;
		for (const std::string& known : i_knownNames)
		{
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
