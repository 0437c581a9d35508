C     DO UNTIL tests its condition after the body: a body runs at least
C     once, CYCLE goes to the test, labelled loops may share their end.
      PROGRAM UNTIL
      INTEGER I, J, N, K
      LOGICAL*1 DONE
      LOGICAL READY
      EXTERNAL READY
      I = 0
      DO UNTIL (I .GE. 0)
        I = I + 1
      END DO
      WRITE (*, *) 'ONCE', I
      N = 0
      DO 10 UNTIL (N .GE. 12)
        N = N + 5
   10 CONTINUE
      WRITE (*, *) 'LABEL', N
      I = 0
      K = 0
      DO UNTIL (I .GE. 10)
        I = I + 1
        IF (MOD(I, 2) .EQ. 0) CYCLE
        IF (I .GT. 7) EXIT
        K = K + I
      END DO
      WRITE (*, *) 'CYCLE EXIT', I, K
      K = 0
      OUTER: DO UNTIL (K .GT. 20)
        J = 0
        DO 20 UNTIL (J .EQ. 3)
          J = J + 1
          K = K + J
          IF (K .EQ. 15) CYCLE OUTER
   20   CONTINUE
      END DO OUTER
      WRITE (*, *) 'NESTED', K, J
      K = 0
      I = 0
      DO 30 UNTIL (I .EQ. 3)
        I = I + 1
        J = 0
        DO 30 UNTIL (J .EQ. 2)
          J = J + 1
          K = K + I * J
   30 CONTINUE
      WRITE (*, *) 'SHARED', I, J, K
      DONE = .FALSE.
      K = 0
      DO UNTIL (DONE)
        K = K + 1
        DONE = K .GE. 4
      END DO
      WRITE (*, *) 'LOGICAL1', K
      K = 0
      DO UNTIL (READY(K))
        K = K + 3
      END DO
      WRITE (*, *) 'FUNCTION', K
      K = 0
      DO 40 I = 1, 3
        J = 10
        DO UNTIL (J .LT. I)
          J = J - 4
          K = K + 1
          DO WHILE (J .GT. 100)
            J = 0
          END DO
        END DO
   40 CONTINUE
      WRITE (*, *) 'COUNTED', K, J
      END
      LOGICAL FUNCTION READY(N)
      INTEGER N
      READY = N .GT. 10
      END
