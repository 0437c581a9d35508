      WHERE (A .GT. 0)
        B = 1
      ELSEWHERE (A .LT. -1)
        B = 2
      ELSE WHERE (A .LT. 0)
      ELSEWHERE (A .EQ. 0) BLK
      ELSE WHEREVER
      ELSEWHERE
      END WHERE
      FORALL (I = 1:N, J = 1:2)
        C(I, J) = 1
      END FORALL
      FORALL (I = 1:N) C(I, 1) = 0
      IF (X) THEN
      ELSE IF (Y) THEN
      ELSE
      END IF
      END
