! Array constructor items that are substrings of vector-subscripted
! CHARACTER components whose length is known at run time only: alone,
! beside items of constant length, concatenated, in implied DOs (counted
! and collected), with bounds or vectors that call functions, in open
! regions and WHERE, as actual arguments and in output lists.
module ctor_vlen_types
  type t
    character(len=3) :: c(4)
  end type
  type h
    type(t) :: in
    character(len=5), allocatable :: al(:)
  end type
  type u
    character(len=4) :: w
    integer :: k
  end type
  type z
    type(u), pointer :: pa(:)
  end type
end module

program ctor_vector_char_lengths
  use ctor_vlen_types
  type(t) :: s, arr(3)
  type(h) :: x
  type(z) :: zz
  character(len=2) :: r2(4)
  character(len=3) :: r(4)
  integer :: iv(2), jv(3), kv(2), i, j, k, n
  s%c = (/ 'abc', 'def', 'ghi', 'klm' /)
  do k = 1, 3
    do i = 1, 4
      arr(k)%c(i) = achar(64+k) // achar(96+i) // achar(48+i+k)
    end do
  end do
  x%in = arr(2)
  allocate(x%al(4))
  x%al = (/ 'one  ', 'two  ', 'three', 'four ' /)
  allocate(zz%pa(3))
  do i = 1, 3
    zz%pa(i)%w = achar(80+i) // 'xyz'
  end do
  iv = (/ 4, 1 /)
  jv = (/ 3, 1, 2 /)
  kv = (/ 2, 3 /)
  j = 2
  n = 0

  r2(1:2) = (/ s%c(iv)(2:j+1) /)
  print '(2a3)', r2(1:2)
  print '(2a3)', (/ s%c(iv)(2:j+1) /)
  print '(3a4)', (/ x%al(jv)(j:4) /)
  print '(3a5)', (/ zz%pa(jv)%w(1:j) /)
  print '(3a4)', (/ arr(1)%c(1:1)(1:j), arr(1)%c(kv)(1:j) /)
  print '(3a4)', (/ arr(1)%c(kv)(1:j), 'zz' /)
  print '(4a3)', (/ (arr(1)%c(kv)(1:j), i = 1, 2) /)
  print '(4a3)', (/ (arr(k)%c(kv)(j:3), k = 2, 3) /)
  print '(6a4)', (/ (x%in%c(jv(1:i))(1:j), i = 1, 3) /)
  print '(4a3)', (/ (arr(1)%c(iv)(k:k+j-1), k = 1, 2) /)
  print '(2a5)', (/ s%c(iv)(1:j) // '!' /)
  print '(2a5)', (/ '<' // s%c(iv)(1:j) /)
  print '(2a5)', (/ s%c(iv) // s%c(iv)(1:j) /)
  print '(2a9)', (/ (s%c(iv)(1:j) // s%c(iv), i = 1, 1) /)
  print '(2a3)', (/ s%c(iv)(1:len_of(j)) /)
  print '(2a3)', (/ s%c(twice(iv))(1:j) /)
  call show((/ arr(3)%c(iv)(2:j+1) /))
  call show((/ x%al(jv)(1:j), x%al(iv(2:2))(3:4) /))
  call show((/ arr(2)%c(twice(kv))(2:len_of(j)+1) /))
  r = 'zzz'
  r(kv) = (/ s%c(iv)(1:j) /)
  print '(4a4)', r
  r(kv+1) = (/ s%c(iv)(j:3) /)
  print '(4a4)', r
  where (r == 'zzz') r = (/ s%c(iv)(1:j), s%c(kv)(1:j) /)
  print '(4a4)', r
  print '(i3)', size((/ (s%c(iv)(1:j), i = 1, n) /))
  print '(a,2a,a)', '[', (/ s%c(iv(1:n))(1:j) /), ']'
contains
  function twice(v)
    integer, intent(in) :: v(:)
    integer :: twice(size(v))
    twice = (v + 1) / 2 * 2
  end function
  integer function len_of(m)
    integer, intent(in) :: m
    len_of = m
  end function
  subroutine show(y)
    character(len=*), intent(in) :: y(:)
    print '(i2,1x,10a4)', len(y), y
  end subroutine
end program
