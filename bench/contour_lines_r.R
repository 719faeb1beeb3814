# Times grDevices::contourLines on a 500 x 500 mesh at 20 levels (the figure to compare with
# bench_contour_lines). Prints the number of lines and the median time in milliseconds of five runs.
i <- 1:500
z <- outer(i, i, function(a, b) sin(a / 30) * cos(b / 25) + 0.3 * sin((a + b) / 11))
levels <- -1.3 + 2.6 * (1:20) / 21
cat(length(contourLines(i, i, z, levels = levels)), "lines\n")
times <- replicate(5, system.time(contourLines(i, i, z, levels = levels))[["elapsed"]])
cat(1000 * median(times), "ms\n")
