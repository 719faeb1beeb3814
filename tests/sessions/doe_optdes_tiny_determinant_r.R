# Determinant of X'X of the runs chosen in doe_optdes_tiny_determinant (rows 9 3 7 1 5 2).
a <- c(0, 0.05, 0.1, 0, 0.05, 0.1, 0, 0.05, 0.1)
b <- c(0, 0, 0, 0.05, 0.05, 0.05, 0.1, 0.1, 0.1)
rows <- c(9, 3, 7, 1, 5, 2)
X <- cbind(1, a, b, a^2, b^2, a * b)[rows, ]
print(det(crossprod(X)), digits = 5)        # 3.9063e-19
print(det(crossprod(X * c(1, 10, 10, 100, 100, 100)[col(X)])), digits = 5) # 0.0039062
