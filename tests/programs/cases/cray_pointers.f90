! Integer (Cray) pointers of the POINTER (pointer, pointee) statement: every
! reference of a pointee goes through the pointer's current value, and no
! value of a pointee or of the storage it overlays is kept across a store to
! the other (element, whole array, section, CHARACTER, derived type, I/O,
! actual arguments, a dummy or INTEGER(8) pointer, bounds computed at
! entry, host association).
module cray_types
  type pair
    integer :: i
    real :: r
  end type
end module

subroutine show(v, n)
  integer :: n
  real :: v(n)
  write (*, '(A,8F6.1)') 'show', v
end subroutine

! The pointers are dummies; the pointee's bounds come from a dummy.
subroutine through_dummy(jp, n, kp)
  integer :: n, k
  real :: z(n)
  character(len=3) :: c
  pointer (jp, z), (kp, c)
  call show(z, n)
  do k = 1, n
    z(k) = z(k) + z(1)
  end do
  c(3:3) = '*'
  write (*, '(A,I3,1X,A)') 'dummy', len(c), c
end subroutine

program cray_pointers
  use cray_types
  implicit none
  real :: b(8), c(8), t
  real :: a(8), x, q(2,4), r(*)
  character(len=8) :: str
  character(len=3) :: w
  character(len=2) :: cw(4)
  character(len=12) :: buf
  type(pair) :: recs(2), p
  integer(8) :: i8
  real :: e
  integer :: i
  pointer (ip, a), (jp, x), (iq, q), (kp, w), (lp, cw), (mp, p), (i8, e), (rp, r)
  do i = 1, 8
    b(i) = real(i)
    c(i) = 10.0 * real(i)
  end do
  ! Elements, expressions, whole arrays and sections.
  ip = loc(b)
  a(2) = 5.0
  write (*, '(A,8F6.1)') 'b', b
  write (*, '(A,2F6.1)') 'sum', a(3) + a(4), sum(a)
  a = a * 2.0
  write (*, '(A,8F6.1)') 'b', b
  ip = loc(c)
  write (*, '(A,8F6.1)') 'sec', a(2:3)
  a(1:2) = (/7.0, 8.0/)
  write (*, '(A,8F6.1)') 'c', c
  ! A pointer that changes inside a loop.
  t = 0.0
  do i = 1, 2
    if (i == 1) ip = loc(b)
    if (i == 2) ip = loc(c)
    t = t + a(1)
  end do
  write (*, '(A,F6.1)') 'loop', t
  ! Stores through the pointee and to the storage it overlays.
  ip = loc(b)
  do i = 1, 8
    b(i) = a(1) + 1.0
  end do
  write (*, '(A,8F6.1)') 'b', b
  t = b(3)
  a(3) = 0.5
  t = t + b(3)
  write (*, '(A,F6.1)') 't', t
  do i = 2, 8
    a(i) = b(i - 1) * 2.0
  end do
  write (*, '(A,8F6.1)') 'b', b
  ! A scalar pointee, pointer arithmetic, a rank-2 pointee, an assumed-size one.
  jp = loc(b(3))
  x = x + 100.0
  write (*, '(A,2F7.1)') 'x', b(3), x
  ip = loc(b)
  ip = ip + 8
  write (*, '(A,2F7.1)') 'off', a(1), b(3)
  iq = loc(c)
  q(:, 2) = -q(:, 2)
  write (*, '(A,4F6.1)') 'q', q(2, :)
  rp = loc(c)
  write (*, '(A,3F6.1)') 'r', (r(i), i = 2, 4)
  ! CHARACTER pointees.
  str = 'abcdefgh'
  kp = loc(str)
  w(2:3) = 'XY'
  write (*, '(A,1X,A,1X,A,I3)') 'w', str, w, len(w)
  lp = loc(str)
  cw(4) = 'ZZ'
  write (*, '(A,1X,A,1X,A)') 'cw', cw(2), str
  ! A derived-type pointee.
  recs(1) = pair(1, 1.5)
  recs(2) = pair(2, 2.5)
  mp = loc(recs(2))
  p%r = p%r * 2.0
  write (*, '(A,I3,F6.1)') 'p', p%i, recs(2)%r
  ! An INTEGER(8) pointer.
  i8 = loc(c(8))
  e = -8.0
  write (*, '(A,F6.1)') 'e', c(8)
  ! I/O lists and actual arguments.
  ip = loc(c)
  buf = '7.5 8.5'
  read (buf, *) a(1:2)
  write (*, '(A,8F6.1)') 'c', (a(i), i = 1, 8)
  call show(a, 8)
  call twice(a(5:8))
  call one(a(4))
  write (*, '(A,8F6.1)') 'c', c
  call through_dummy(ip, 4, kp)
  write (*, '(A,8F6.1)') 'c', c
  write (*, '(A,1X,A)') 'str', str
  call inner()
  write (*, '(A,8F6.1)') 'c', c
contains
  subroutine twice(y)
    real :: y(:)
    y = y * 2.0
  end subroutine
  subroutine one(z)
    real :: z
    z = -1.0
  end subroutine
  subroutine inner()
    a(8) = 88.0
  end subroutine
end program
