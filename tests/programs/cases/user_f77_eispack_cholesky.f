C     HOUSEHOLDER TRIDIAGONALISATION AND QL EIGENVALUES, CHOLESKY
      PROGRAM EIGDRV
      IMPLICIT DOUBLE PRECISION (A-H,O-Z)
      PARAMETER (NM=6, LW=200)
      DIMENSION A(NM,NM), B(NM,NM), W(LW)
      COMMON /CONST/ ZERO, ONE, TWO, EPS
      EPS = 1.0D-15
      N = 5
      DO 10 I = 1, N
      DO 10 J = 1, N
         A(I,J) = ONE / DBLE(I+J-1)
         IF (I .EQ. J) A(I,J) = A(I,J) + DBLE(N)
         B(I,J) = A(I,J)
   10 CONTINUE
      I1 = 1
      I2 = I1 + N
      I3 = I2 + N
      CALL TRED1(NM, N, A, W(I1), W(I2), W(I3))
      CALL TQL1(N, W(I1), W(I2), IERR)
      WRITE (6,100) IERR, (W(I), I = 1, N)
  100 FORMAT (1X, 'IERR=', I2 / (1X, 3D22.13))
C     CHOLESKY OF B
      CALL DCHOL(B, NM, N, INFO)
      WRITE (6,110) INFO, ((B(I,J), J = 1, I), I = 1, N)
  110 FORMAT (' INFO', I3 / (1X, 5F12.8))
C     SOLVE WITH RHS OF ONES IN WORK ARRAY
      DO 20 I = 1, N
         W(I3+I-1) = ONE
   20 CONTINUE
      CALL DCHSL(B, NM, N, W(I3))
      WRITE (6,120) (W(I3+I-1), I = 1, N)
  120 FORMAT (' X=', 5F14.10)
      END
      BLOCK DATA CONSTS
      DOUBLE PRECISION ZERO, ONE, TWO, EPS
      COMMON /CONST/ ZERO, ONE, TWO, EPS
      DATA ZERO, ONE, TWO /0.0D0, 1.0D0, 2.0D0/
      END
      SUBROUTINE TRED1(NM, N, A, D, E, E2)
      IMPLICIT DOUBLE PRECISION (A-H,O-Z)
      DIMENSION A(NM,N), D(N), E(N), E2(N)
      COMMON /CONST/ ZERO, ONE, TWO, EPS
      DO 100 I = 1, N
         D(I) = A(N,I)
         A(N,I) = A(I,I)
  100 CONTINUE
      DO 300 II = 1, N
         I = N + 1 - II
         L = I - 1
         H = ZERO
         SCALE = ZERO
         IF (L .LT. 1) GO TO 130
         DO 120 K = 1, L
  120    SCALE = SCALE + DABS(D(K))
         IF (SCALE .NE. ZERO) GO TO 140
         DO 125 J = 1, L
            D(J) = A(L,J)
            A(L,J) = A(I,J)
            A(I,J) = ZERO
  125    CONTINUE
  130    E(I) = ZERO
         E2(I) = ZERO
         GO TO 300
  140    DO 150 K = 1, L
            D(K) = D(K) / SCALE
            H = H + D(K) * D(K)
  150    CONTINUE
         E2(I) = SCALE * SCALE * H
         F = D(L)
         G = -DSIGN(DSQRT(H),F)
         E(I) = SCALE * G
         H = H - F * G
         D(L) = F - G
         IF (L .EQ. 1) GO TO 285
         DO 170 J = 1, L
  170    E(J) = ZERO
         DO 240 J = 1, L
            F = D(J)
            G = E(J) + A(J,J) * F
            JP1 = J + 1
            IF (L .LT. JP1) GO TO 220
            DO 200 K = JP1, L
               G = G + A(K,J) * D(K)
               E(K) = E(K) + A(K,J) * F
  200       CONTINUE
  220       E(J) = G
  240    CONTINUE
         F = ZERO
         DO 245 J = 1, L
            E(J) = E(J) / H
            F = F + E(J) * D(J)
  245    CONTINUE
         H = F / (H + H)
         DO 250 J = 1, L
  250    E(J) = E(J) - H * D(J)
         DO 280 J = 1, L
            F = D(J)
            G = E(J)
            DO 260 K = J, L
  260       A(K,J) = A(K,J) - F * E(K) - G * D(K)
  280    CONTINUE
  285    DO 290 J = 1, L
            F = D(J)
            D(J) = A(L,J)
            A(L,J) = A(I,J)
            A(I,J) = F * SCALE
  290    CONTINUE
  300 CONTINUE
      RETURN
      END
      SUBROUTINE TQL1(N, D, E, IERR)
      IMPLICIT DOUBLE PRECISION (A-H,O-Z)
      DIMENSION D(N), E(N)
      COMMON /CONST/ ZERO, ONE, TWO, EPS
      PYTHAG(X,Y) = DSQRT(X*X + Y*Y)
      IERR = 0
      IF (N .EQ. 1) GO TO 1001
      DO 100 I = 2, N
  100 E(I-1) = E(I)
      F = ZERO
      TST1 = ZERO
      E(N) = ZERO
      DO 290 L = 1, N
         J = 0
         H = DABS(D(L)) + DABS(E(L))
         IF (TST1 .LT. H) TST1 = H
         DO 110 M = L, N
            TST2 = TST1 + DABS(E(M))
            IF (TST2 .EQ. TST1) GO TO 120
  110    CONTINUE
  120    IF (M - L) 210, 210, 130
  130    IF (J .EQ. 30) GO TO 1000
         J = J + 1
         L1 = L + 1
         L2 = L1 + 1
         G = D(L)
         P = (D(L1) - G) / (TWO * E(L))
         R = PYTHAG(P, ONE)
         D(L) = E(L) / (P + DSIGN(R,P))
         D(L1) = E(L) * (P + DSIGN(R,P))
         DL1 = D(L1)
         H = G - D(L)
         IF (L2 .GT. N) GO TO 145
         DO 140 I = L2, N
  140    D(I) = D(I) - H
  145    F = F + H
         P = D(M)
         C = ONE
         C2 = C
         EL1 = E(L1)
         S = ZERO
         MML = M - L
         DO 200 II = 1, MML
            C3 = C2
            C2 = C
            S2 = S
            I = M - II
            G = C * E(I)
            H = C * P
            R = PYTHAG(P, E(I))
            E(I+1) = S * R
            S = E(I) / R
            C = P / R
            P = C * D(I) - S * G
            D(I+1) = H + S * (C * G + S * D(I))
  200    CONTINUE
         P = -S * S2 * C3 * EL1 * E(L) / DL1
         E(L) = S * P
         D(L) = C * P
         TST2 = TST1 + DABS(E(L))
         IF (TST2 .GT. TST1) GO TO 130
  210    P = D(L) + F
         IF (L .EQ. 1) GO TO 250
         DO 230 II = 2, L
            I = L + 2 - II
            IF (P .GE. D(I-1)) GO TO 270
            D(I) = D(I-1)
  230    CONTINUE
  250    I = 1
  270    D(I) = P
  290 CONTINUE
      GO TO 1001
 1000 IERR = L
 1001 RETURN
      END
      SUBROUTINE DCHOL(A, LDA, N, INFO)
      DOUBLE PRECISION A(LDA,*), S, T
      INFO = 0
      DO 30 J = 1, N
         S = 0.0D0
         DO 20 K = 1, J - 1
            T = A(K,J)
            DO 10 I = 1, K - 1
               T = T - A(I,K) * A(I,J)
   10       CONTINUE
            T = T / A(K,K)
            A(K,J) = T
            A(J,K) = T
            S = S + T * T
   20    CONTINUE
         S = A(J,J) - S
         IF (S .LE. 0.0D0) GO TO 40
         A(J,J) = DSQRT(S)
   30 CONTINUE
      RETURN
   40 INFO = J
      RETURN
      END
      SUBROUTINE DCHSL(A, LDA, N, B)
      DOUBLE PRECISION A(LDA,*), B(*), T
      DO 10 K = 1, N
         T = 0.0D0
         DO 5 I = 1, K - 1
    5    T = T + A(I,K) * B(I)
         B(K) = (B(K) - T) / A(K,K)
   10 CONTINUE
      DO 20 KB = 1, N
         K = N + 1 - KB
         B(K) = B(K) / A(K,K)
         T = -B(K)
         DO 15 I = 1, K - 1
   15    B(I) = B(I) + T * A(I,K)
   20 CONTINUE
      RETURN
      END
