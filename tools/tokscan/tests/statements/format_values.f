  100 FORMAT (F<W>.<D>, <K>I3)
  200 FORMAT ('K=', I<K - 1>, < N*(M+1) >X, E<W>.<D>E<2**J>)
  300 FORMAT (I<K/4>, 2(I<M>, 1X))
  400 FORMAT (I5<K>)
  500 FORMAT (I<K)
      END
