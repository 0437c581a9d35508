C A GO TO from an outer DO loop's body to the CONTINUE it shares with
C inner loops ends the outer loop's iteration (warning 1030): a plain
C GO TO, a logical IF's, one inside an IF construct, from the middle
C and the outermost of three loops; a GO TO from the innermost loop's
C body still ends that loop's iteration. (gfortran runs the inner loops on
C from their terminal with the counts they had.)
      PROGRAM DOSHTB
      INTEGER I, J, K, N, M, L
      N = 0
      DO 10 I = 1, 4
        IF (I .EQ. 2) GO TO 10
        DO 10 J = 1, 3
          IF (J .EQ. 2) GO TO 10
          N = N + 10*I + J
   10 CONTINUE
      PRINT *, N, I, J
      M = 0
      DO 20 I = 1, 3
        IF (I .EQ. 3) THEN
          M = M + 1000
          GO TO 20
        END IF
        DO 20 J = 1, 2
          IF (J .EQ. I) GO TO 20
          DO 20 K = 1, 2
            M = M + 100*I + 10*J + K
   20 CONTINUE
      PRINT *, M, I, J, K
      L = 0
      DO 40 I = 1, 3
        IF (I .NE. 2) GO TO 40
        DO 40 J = 1, 2
          L = L + 1
   40 CONTINUE
      PRINT *, L, I
      END
