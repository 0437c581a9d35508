! Array constructor items that are vector-subscripted CHARACTER components
! of constant length: of a scalar, of arrays of derived type, of POINTER
! and ALLOCATABLE components, constant substrings of them, beside other
! items, in implied DOs, nested constructors, open regions and WHERE, as
! actual arguments and in output lists.
module ctor_vchar_types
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
  type p
    character(len=3), pointer :: p(:)
  end type
  type m2
    character(len=2) :: m(2,3)
  end type
end module

program ctor_vector_char_components
  use ctor_vchar_types
  type(t) :: s, arr(3)
  type(h) :: x
  type(z) :: zz
  type(p) :: q
  type(u) :: a(5)
  type(u), allocatable :: ad(:)
  type(m2) :: s2
  character(len=3) :: r(2), r3(3), r4(4)
  character(len=5) :: long(3)
  integer, allocatable :: iv(:)
  integer :: jv(3), kv(2), i, k
  allocate(iv(2))
  s%c = (/ 'abc', 'def', 'ghi', 'klm' /)
  iv = (/ 4, 1 /)
  jv = (/ 3, 1, 2 /)
  kv = (/ 2, 3 /)
  do k = 1, 3
    do i = 1, 4
      arr(k)%c(i) = achar(64+k) // achar(96+i) // achar(48+i+k)
    end do
  end do
  do i = 1, 5
    a(i)%w = achar(96+i) // achar(97+i) // achar(98+i) // achar(99+i)
    a(i)%k = i
  end do
  x%in = arr(2)
  allocate(x%al(4))
  x%al = (/ 'one  ', 'two  ', 'three', 'four ' /)
  allocate(zz%pa(3))
  do i = 1, 3
    zz%pa(i)%w = achar(80+i) // 'xyz'
  end do
  allocate(q%p(3))
  q%p = (/ 'pqr', 'stu', 'vwx' /)
  allocate(ad(4))
  ad = a(2:5)
  do i = 1, 3
    s2%m(1,i) = achar(96+i) // '1'
    s2%m(2,i) = achar(96+i) // '2'
  end do

  r = (/ s%c(iv) /)
  print '(2a4)', r
  r3 = (/ s%c(iv), 'zzz' /)
  print '(3a4)', r3
  r3 = (/ 'yyy', s%c(iv) /)
  print '(3a4)', r3
  print '(3a5)', (/ a(jv)%w /)
  print '(3a5)', (/ ad(jv)%w /)
  print '(3a4)', (/ arr(jv)%c(2) /)
  print '(3a4)', (/ x%in%c(jv) /)
  print '(2a6)', (/ x%al(iv(2:2)), x%al((/ 3 /)) /)
  print '(2a4)', (/ q%p(iv(2:2)), q%p((/ 3 /)) /)
  print '(3a5)', (/ zz%pa(jv)%w /)
  print '(6a3)', (/ s2%m(kv-1, jv) /)
  long = (/ arr(3)%c(jv) /)
  print '(3a6)', long
  print '(2a3)', (/ s%c(iv)(1:2) /)
  print '(3a6)', (/ x%al(kv)(2:4), 'abc' /)
  print '(6a3)', (/ s2%m(kv-1, jv)(2:2) /)
  print '(4a4)', (/ (s%c(iv), i = 1, 2) /)
  print '(6a4)', (/ (x%in%c(jv(1:i)), i = 1, 3) /)
  print '(4a4)', (/ (arr(k)%c(iv), k = 2, 3) /)
  print '(4a4)', (/ (/ s%c(iv) /), (/ 'xyz', arr(2)%c(iv(2:2)) /) /)
  print '(2a5)', (/ adjustr(x%in%c(iv)(1:2)) /)
  print '(2a5)', (/ s%c(iv) // '!' /)
  r4 = 'zzz'
  r4(kv+1) = (/ s%c(iv) /)
  print '(4a4)', r4
  where (r4 /= 'zzz') r4 = (/ arr(1)%c(iv), arr(2)%c(iv) /)
  print '(4a4)', r4
  print '(i3)', size((/ arr(2)%c(iv), arr(3)%c(iv) /))
  call show((/ s%c(iv), a(jv(1:1))%w(1:3) /))
  deallocate(iv)
  allocate(iv(0))
  print '(i3)', size((/ arr(1)%c(iv) /))
contains
  subroutine show(y)
    character(len=*), intent(in) :: y(:)
    print '(i2,1x,10a4)', len(y), y
  end subroutine
end program
