# Reference desirabilities for tests/doe/optimizer/mr_optimizer_test.cpp.
# Individual: minimize d = ((U - y)/(U - T))^w on [T, U], 1 below T, 0 above U; maximize
# d = ((y - L)/(T - L))^w on [L, T], 0 below L, 1 above T; target: the two sides, one weight.
# Composite: geometric (prod d_i^r_i)^(1/sum r) and arithmetic sum(r_i d_i)/sum(r), 0 if any d_i is 0.
d_one <- function(y, goal, L, T, U, w) {
  if (goal == 1) { if (y < T) 1 else if (y > U) 0 else ((U - y) / (U - T))^w }
  else if (goal == 3) { if (y < L) 0 else if (y > T) 1 else ((y - L) / (T - L))^w }
  else { if (y < L || y > U) 0 else if (y <= T) ((y - L) / (T - L))^w else ((U - y) / (U - T))^w }
}
cases <- data.frame(goal = c(1, 1, 1, 1, 3, 3, 3, 2, 2, 2, 2, 2),
                    L = c(0, 0, 0, 0, 10, 10, 10, 5, 5, 5, 5, 5),
                    T = c(2, 2, 2, 2, 20, 20, 20, 8, 8, 8, 8, 8),
                    U = c(7, 7, 7, 7, 30, 30, 30, 12, 12, 12, 12, 12),
                    w = c(1, 2, 0.5, 1, 1, 3, 0.2, 1, 2, 0.5, 1, 1),
                    y = c(3.5, 3.5, 6.9, 8, 15, 12.5, 19.9, 6, 6, 11, 8, 4.9))
options(digits = 17)
for (i in seq_len(nrow(cases))) with(cases[i, ], cat(goal, L, T, U, w, y, format(d_one(y, goal, L, T, U, w), digits = 17), "\n"))
# Composite of three responses with importances 1, 1, 2 and the desirabilities below.
d <- c(0.3, 0.8, 0.55); r <- c(1, 1, 2)
cat(format(prod(d^r)^(1 / sum(r)), digits = 17), format(sum(r * d) / sum(r), digits = 17), "\n")
d <- c(0.9, 0.45, 0.7); r <- c(0.5, 2, 3)
cat(format(prod(d^r)^(1 / sum(r)), digits = 17), format(sum(r * d) / sum(r), digits = 17), "\n")
