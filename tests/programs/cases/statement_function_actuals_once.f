C     STATEMENT FUNCTIONS OF EXPRESSIONS AND FUNCTION RESULTS IN MANY
C     PLACES: EACH ACTUAL IS EVALUATED ONCE, HOWEVER OFTEN THE
C     DEFINITION NAMES ITS DUMMY.
      PROGRAM SFONCE
      INTEGER NEXT, ISQ, K, N, I, J, M(6)
      REAL W(6), SQ, X, TWICE
      LOGICAL BOTH, P
      COMMON /CNT/ N
      ISQ(K) = K*K + K
      SQ(X) = X*X
      TWICE(X) = SQ(X) + SQ(X)
      BOTH(P) = P .AND. P
      N = 0
      DO 5 I = 1, 6
    5 W(I) = REAL(I)
      WRITE (6, 900) ISQ(NEXT()), N
      IF (ISQ(NEXT()) .EQ. 6) WRITE (6, 900) 6, N
      DO 10 I = 1, ISQ(NEXT()) - 10
         M(I) = I
   10 CONTINUE
      WRITE (6, 900) I, N
      J = 0
   20 IF (ISQ(J+1) - 12) 21, 22, 22
   21 J = J + 1
      GO TO 20
   22 WRITE (6, 900) J, N
      GO TO (31, 32, 33), ISQ(NEXT()) - 40
   31 WRITE (6, 900) 31, N
      GO TO 34
   32 WRITE (6, 900) 32, N
      GO TO 34
   33 WRITE (6, 900) 33, N
   34 WRITE (6, 901) (SQ(W(I)-1.0), I = 2, 6)
      WRITE (6, 901) (TWICE(W(I+1)*0.5), I = 1, 5), SQ(REAL(NEXT()))
      WRITE (6, 902) BOTH(W(1) .LT. W(2)), BOTH(NEXT() .GT. 99), N
      DO WHILE (ISQ(NEXT()) .LT. 150)
      END DO
      WRITE (6, 900) N, ISQ(N)
  900 FORMAT (1X, 2I6)
  901 FORMAT (1X, 6F7.2)
  902 FORMAT (1X, 2L2, I4)
      END
      INTEGER FUNCTION NEXT()
      COMMON /CNT/ N
      N = N + 1
      NEXT = N
      END
