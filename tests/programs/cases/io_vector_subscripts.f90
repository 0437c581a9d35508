program io_vector_subscripts
  integer v(6), iv(3), b(3,4), i, j, w(0:5)
  integer(2) jv(2)
  integer(1) kv(2)
  character(3) c(4)
  real r(5)
  do i = 1, 6
    v(i) = i * 3
    w(i - 1) = i * 100
  end do
  do j = 1, 4
    do i = 1, 3
      b(i, j) = 10 * i + j
    end do
  end do
  c(1) = 'one'; c(2) = 'two'; c(3) = 'thr'; c(4) = 'fou'
  iv(1) = 5; iv(2) = 1; iv(3) = 3
  jv(1) = 4; jv(2) = 2
  kv(1) = 3; kv(2) = 1
  print *, v(iv), w(iv)
  print *, b(2, jv), b(kv, 1)
  print *, b(:, jv)
  print *, b(kv, 1:4:3)
  print *, c(jv), c(kv)
  write (6, '(3I4)') b(kv, jv)
  do i = 1, 5
    r(i) = 0.0
  end do
  read (5, *) r(iv)
  print *, r
  ! indices given by sections and by dummy arrays
  print *, v(iv(1:3:2)), '|', v(iv(3:2:-1))
  call indices(v, iv, 3)
end program

subroutine indices(a, k, n)
  integer n, a(6), k(n)
  print *, a(k), a(k(2:n))
end subroutine
