! Assumed-shape dummies of contained procedures: extents and strides come
! from the descriptor the caller passes; lower bounds from the declaration.
program assumed_shape
  real x(3, 4)
  integer v(-2:5)
  integer i, j
  do j = 1, 4
    do i = 1, 3
      x(i, j) = 10*i + j
    end do
  end do
  do i = -2, 5
    v(i) = i * i
  end do
  call show(x)
  print *, x(2, 2)
  call shifted(v, 'tag', 2)
  call outer(x, 3, 4)
contains
  subroutine show(a)
    real a(:,:)
    print *, a(1, 1), a(3, 4), a(2, 3)
    a(2, 2) = -1.0
  end subroutine

  ! A CHARACTER dummy's hidden length comes before the descriptor.
  subroutine shifted(b, label, k)
    integer b(0:)
    character*(*) label
    integer k
    character(5) t
    t = label
    print *, t, b(0), b(k), b(7)
  end subroutine

  ! An adjustable dummy passed on, and an assumed-shape dummy passed on.
  subroutine outer(c, m, n)
    integer m, n
    real c(m, n)
    call middle(c)
  end subroutine

  subroutine middle(d)
    real d(:,:)
    call show(d)
    print *, d(2, 2), d(3, 1)
  end subroutine
end program
