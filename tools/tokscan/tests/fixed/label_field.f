1 2   CONTINUE
10    X = 1 ! trailing
   ! comment in the label field
20    ! after a label
$ DIRECTIVE
D     X=1
      END
