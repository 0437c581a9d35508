CALL F(X)
CALL G(A, K=2)
DO10I=A(1,2)
DO10,I=1,10
10 CONTINUE
A(I)%B = 1
X = Y(1:2) + Z((1), N)
A = (/ 1, 2 /)
B = (/ (I, I = 1, 3) /)
IF (C) WHERE (M) A = B
END
