! Substrings of array elements: as values, as assignment variables, as
! output and input items and as SELECT CASE selectors.
program element_substrings
  implicit none
  type holder
    character(len=4) :: c(2)
  end type
  type(holder) :: h
  character(len=5) :: a(3), b(2)
  character(len=4) :: w(4)
  character(len=2) :: t
  character(len=5) :: s
  integer :: i, k, n
  do i = 1, 3
    a(i) = 'abcde'
  end do
  b(1) = 'vwxyz'
  b(2) = '12345'
  t = b(2)(1:2)
  print *, t
  a(2)(2:3) = 'XY'
  print *, a(2)
  k = 3
  a(k)(4:) = b(1)(1:2)
  print *, a(k), ' ', a(k)(2:3)
  i = 2
  a(1)(i:i+1) = b(i)(i+2:)
  print *, a(1), ' ', b(1)(2:4), ' ', b(k-1)(3:3)
  s = b(1)(1:2) // b(2)(4:5) // '!'
  print *, s
  read (*,*) a(2)(1:2), a(3)(5:5)
  print *, a(2), ' ', a(3)
  w(1) = 'one'
  w(2) = 'two'
  w(3) = 'zero'
  w(4) = 'ten'
  n = 0
  do k = 1, 4
    select case (w(k)(1:1))
    case ('o')
      print *, k, 'starts with o'
    case ('t')
      print *, k, 'starts with t'
    case default
      print *, k, 'other'
    end select
    if (w(k)(2:2) == 'e') n = n + 1
  end do
  print *, n
  h%c(1) = 'abcd'
  h%c(2) = 'efgh'
  k = 2
  t = h%c(k)(k+1:)
  print *, t
  h%c(1)(2:3) = h%c(2)(1:2)
  t = h%c(1)(3:4)
  print *, t
  if (h%c(1)(1:1) == 'a') print *, 'yes'
end program
