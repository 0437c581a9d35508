program fraction_arithmetic
  use fractions, only: frac, operator(+), operator(-), operator(*), operator(/), operator(<), &
       operator(==), operator(.over.), abs, max, root => sqrt_approx, to_real, show, make, assignment(=)
  implicit none
  type(frac) :: h, t, s, v(5), w(5)
  integer :: i
  real(8) :: x
  character(len=12) :: names(5)

  h = 1 .over. 2
  t = 1 .over. 3
  s = h + t
  write (*, '(a, a)') '1/2 + 1/3 = ', trim(show(s))
  write (*, '(a, a)') '1/2 - 1/3 = ', trim(show(h - t))
  write (*, '(a, a)') '1/2 * 1/3 = ', trim(show(h * t))
  write (*, '(a, a)') '1/2 / 1/3 = ', trim(show(h / t))
  write (*, '(a, a)') '2 + 1/3 = ', trim(show(2 + t))
  write (*, '(a, a)') '1/3 + 5 = ', trim(show(t + 5))
  write (*, '(a, a)') '-(6/-4) = ', trim(show(-(6 .over. (-4))))
  write (*, '(a, a)') 'abs(-7/21) = ', trim(show(abs((-7) .over. 21)))
  write (*, '(a, l2, l2)') 'compare ', t < h, h == (2 .over. 4)
  write (*, '(a, a)') 'max of three ', trim(show(max(t, 3 .over. 4, h)))
  write (*, '(a, i4)') 'intrinsic max still ', max(3, 9, 4)
  write (*, '(a, i4)') 'intrinsic abs still ', abs(-12)
  s = root(2 .over. 1)
  write (*, '(a, a, f12.8)') 'sqrt 2 by Newton ', trim(show(s)), to_real(s)
  write (*, '(a, a)') 'two steps ', trim(show(root(2 .over. 1, steps=2)))
  write (*, '(a, f8.5, f10.6)') 'generic on reals ', root(2.0), root(2.0d0, 5)
  v = (/ (i .over. (i + 1), i = 1, 5) /)
  w = v * v - v
  do i = 1, 5
    names(i) = show(w(i))
  end do
  write (*, '(5(1x, a))') (trim(names(i)), i = 1, 5)
  write (*, '(a, 5f8.4)') 'as reals ', to_real(w)
  s = 0
  do i = 1, 5
    s = s + v(i)
  end do
  write (*, '(a, a, l2)') 'sum ', trim(show(s)), all(w < v)
  x = sum(to_real(v))
  write (*, '(a, f10.6)') 'real sum ', x
  s = 7
  write (*, '(a, a)') 'assigned integer ', trim(show(s * make(3, 14)))
  write (*, '(a, a)') 'elemental max ', trim(show(max(v(1), v(5))))
end program fraction_arithmetic
