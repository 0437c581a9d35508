      IF (R(1).X .EQ. 1) Y = S.X .AND. .NOT. L
      Y = A.X.NE.B(2).Y.OR.L
      Y = S.DIM.W .EQ. 1
      Y = S.P.Q.R
      END
