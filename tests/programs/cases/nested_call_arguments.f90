program nested_call_arguments
  implicit none
  integer :: a, b, c, d, e, f, g, h, i
  integer, external :: f9, f2
  real(8), external :: dsum
  a = 1; b = 2; c = 3; d = 4; e = 5; f = 6; g = 7; h = 8; i = 9
  print *, f9(a, b, c, d, e, f, g, h, i)
  print *, f9(a, f2(b, c), c, f2(d, f2(e, f)), e, f, f2(g, h), h, f9(i, h, g, f, e, d, c, b, a))
  print *, f2(f2(f2(a, b), f2(c, d)), f2(f2(e, f), f2(g, h)))
  print *, dsum(1.0d0, dble(f2(a, b)), 3.0d0, dsum(0.5d0, 0.25d0, 0.125d0, 1.0d0, 2), 3)
  call s5(f2(a, a), f9(a, b, c, d, e, f, g, h, i), a + b, f2(c, d) * 2, i)
  print *, i
end program
integer function f9(a, b, c, d, e, f, g, h, i)
  integer :: a, b, c, d, e, f, g, h, i
  f9 = a + 2 * b + 3 * c + 4 * d + 5 * e + 6 * f + 7 * g + 8 * h + 9 * i
end function
integer function f2(x, y)
  integer :: x, y
  f2 = x * 10 + y
end function
real(8) function dsum(p, q, r, s, n)
  real(8) :: p, q, r, s
  integer :: n
  dsum = (p + q * r - s) * n
end function
subroutine s5(a, b, c, d, e)
  integer :: a, b, c, d, e
  e = a + b * 2 + c * 3 + d * 4
end subroutine
