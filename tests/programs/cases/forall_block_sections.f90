! FORALL assignments of CHARACTER and derived-type sections whose right
! sides overlap their targets: through a temporary of the sections, of
! constant shape and of a shape known only at run time, and of CHARACTER
! elements whose length is known only at run time.
program p
  type pt
    integer x
    real y
  end type
  character(3) g(3, 2)
  type(pt) m(3, 2)
  integer i, j, n
  do i = 1, 3
    do j = 1, 2
      g(i, j) = achar(96 + i) // achar(48 + j) // '.'
      m(i, j) = pt(10*i + j, real(i) / 2.0)
    end do
  end do
  forall (i = 1:3) g(i, :) = g(4 - i, 2:1:-1)
  print '(6(1x, a))', g
  forall (i = 2:3) m(i, :) = m(i - 1, :)
  print '(6(1x, i3, f5.1))', m
  n = 2
  forall (i = 1:n) g(i, 1:n) = g(i + 1, n:1:-1)
  print '(6(1x, a))', g
  forall (j = 1:2) m(1:n, j) = m(n:1:-1, 3 - j)
  print '(6(1x, i3, f5.1))', m
  call tail(g, 3)
  print '(6(1x, a))', g
contains
  subroutine tail(h, k)
    character(*) h(:, :)
    integer k, i
    forall (i = 1:k - 1) h(i + 1, :) = h(i, :)(2:) // 'z'
    forall (i = 1:2) h(:, i) = h(:, 3 - i)
  end subroutine
end
