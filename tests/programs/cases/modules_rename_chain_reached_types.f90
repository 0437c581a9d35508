! t1 is reached through h1's component before each ONLY list renames it,
! four modules deep; every name must reach the one type.
module c1
  type t1
    integer :: i = 7
  end type t1
  type h1
    type(t1) :: x
  end type h1
end module c1
module c2
  use c1, only: h1, t2 => t1
  type h2
    type(t2) :: y
    type(h1) :: z
  end type h2
end module c2
module c3
  use c2, only: h2, h1, t3 => t2
end module c3
module c4
  use c3, only: t4 => t3, h2
  use c1, only: t1
end module c4
! h2 reaches t1 unnamed before the second USE renames it.
module c5
  use c2, only: h2
  use c1, only: t5 => t1
end module c5
program p
  use c4
  use c5, only: t5
  type(t4) :: a
  type(t1) :: b
  type(h2) :: c
  type(t5) :: e
  b%i = 3
  a = b
  c%y = a
  c%z%x = b
  e = c%y
  print '(4(i0,1x))', a%i, c%y%i, c%z%x%i, e%i
end program p
