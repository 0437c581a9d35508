! Formatted transfers of INTEGER(1/2/8), COMPLEX, DOUBLE PRECISION, LOGICAL
! expressions, function results, substrings of array elements and internal
! files.
program formatted_item_kinds
  integer(1) :: b
  integer(2) :: h
  integer(8) :: q
  complex :: z
  double precision :: d
  character(len=8) :: w(2)
  character(len=12) :: s
  integer :: i
  b = -7; h = 300; q = 12345678901_8
  write (*, '(I4, I6, I14)') b, h, q
  write (*, '(Z4, 1X, Z20)') h, q
  z = (1.5, -2.25)
  write (*, '(2F7.2)') z
  write (*, '(F6.2, " + ", F6.2, "i")') z
  d = 6.02214076d23
  write (*, '(E15.8, 1X, D15.8, 1X, G15.8, 1X, ES15.8)') d, d, d, d
  d = 1.0d-300
  write (*, '(E12.4, 1X, E12.4E3)') d, d
  write (*, '(L2, 1X, L2)') 1 < 2, 'a' > 'b'
  write (*, '(A)') cfun(3)
  write (*, '(I3)') ifun(4) + 1
  w(1) = 'abcdefgh'
  w(2) = '12345678'
  write (*, '(2A4)') (w(i)(3:6), i = 1, 2)
  s = ''
  read (w(2)(2:4), '(I3)') i
  print *, i
  write (s, '(2(I3,1X))') 7, 8
  print *, '[', s, ']'
  read (*, '(A2, 1X, A2)') w(1)(1:2), w(2)(7:8)
  print *, w
  write (*, '(F8.3)') real(ifun(2)) / 3.0
  write (*, '(G12.5)') 1.0d0/3.0d0
  write (*, '(G12.5)') 12345.678d0
  write (*, '(G12.5)') 123456.78d0
contains
  function cfun(n) result(r)
    integer :: n
    character(len=5) :: r
    r = repeat('*', n)
  end function
  integer function ifun(n)
    integer :: n
    ifun = n * n
  end function
end program formatted_item_kinds
