! Structures and CHARACTER variables of constant length as PRIVATE,
! FIRSTPRIVATE, LASTPRIVATE and COPYPRIVATE items and as members of a
! THREADPRIVATE block: each thread works on a copy of the same type and
! size, FIRSTPRIVATE copies take the original's bytes, LASTPRIVATE gives
! back those of the last iteration or section and COPYPRIVATE hands the
! SINGLE's values to the team. Every value printed is the same for any
! team size.
module private_types
  implicit none
  type pt
    real(8) :: y
    integer :: x(2)
    integer :: k
    character(len=4) :: tag
  end type
  type box
    type(pt) :: corner
    integer :: n, id
  end type
  type sq
    sequence
    integer :: k
    character(len=4) :: c
  end type
  type dflt
    integer :: m = 7
    integer :: q = -1
    integer :: z = 0
  end type
contains
  integer function weight(p)
    type(pt), intent(in) :: p
    weight = p%k + p%x(2)
  end function
  subroutine stamp(s, i)
    character(len=*), intent(inout) :: s
    integer, intent(in) :: i
    s(i:i) = '*'
  end subroutine
end module

! Dummies of these kinds: a structure, an array of structures and
! CHARACTER scalars and arrays of constant length.
subroutine dummies(d, da, cw, cwa, n, r)
  use private_types
  implicit none
  type(pt) :: d, da(2)
  character(len=5) :: cw
  character(len=2) :: cwa(3)
  integer :: n, r(n), i
!$omp parallel do firstprivate(d, cwa) private(da) lastprivate(cw)
  do i = 1, n
    da(1) = d
    da(2)%k = i
    da(1)%k = da(1)%k + i
    r(i) = da(1)%k * 10 + da(2)%k + len(cw) * 100
    cw = cwa(2) // cwa(3) // achar(48 + i)
    cwa(1) = 'zz'
    d%tag = 'new'
  end do
!$omp end parallel do
end subroutine

! A THREADPRIVATE block of a SEQUENCE structure, an array and a CHARACTER
! variable: each thread's instance, changed by the thread that holds it.
subroutine bump(i)
  use private_types
  implicit none
  integer :: i
  type(sq) :: q
  integer :: a(3)
  character(len=8) :: t
  common /tpb/ q, a, t
!$omp threadprivate(/tpb/)
  q%k = q%k + i
  a(2) = a(2) + i
  t(1:1) = achar(64 + i)
end subroutine

program omp_private_types
  use private_types
  implicit none
  integer, parameter :: n = 9
  type(pt) :: h, hs(3), da(2), d
  type(box) :: g
  type(dflt) :: dv
  character(len=8) :: w
  character(len=4) :: cs(3)
  character(len=4) :: tags(n)
  character(len=5) :: cw
  character(len=2) :: cwa(3)
  integer :: i, r(n)
  type(sq) :: q
  integer :: a(3)
  character(len=8) :: t
  common /tpb/ q, a, t
!$omp threadprivate(/tpb/)
  real(8) :: ys(n)

  ! PRIVATE: the structure and the CHARACTER copy are set before they are read.
  h = pt(-1d0, (/ 0, 0 /), 100, 'org')
  w = 'original'
!$omp parallel do private(h, w)
  do i = 1, n
    h = pt(0.5d0 * i, (/ i, 2 * i /), i, 'p' // achar(48 + i) // 'q')
    w = 'abcdefgh'
    call stamp(w, mod(i, 8) + 1)
    r(i) = weight(h) + index(w, '*') * 100
    tags(i) = h%tag
    ys(i) = h%y
  end do
!$omp end parallel do
  print '(9i5)', r
  print '(9(1x,a))', tags
  print '(9f5.1)', ys
  print '(i4,f5.1,1x,a,1x,a)', h%k, h%y, h%tag, w

  ! FIRSTPRIVATE: a nested structure copied in, the original left as it was.
  g%corner = pt(2.5d0, (/ 1, 5 /), 3, 'cor')
  g%n = 40
!$omp parallel do firstprivate(g)
  do i = 1, n
    r(i) = g%n * 100 + weight(g%corner) + i
    g%corner%x(1) = -i
    g%corner%y = 0d0
    g%corner%tag = 'new'
  end do
!$omp end parallel do
  print '(9i5)', r
  print '(2i4,f5.1,1x,a)', g%n, g%corner%x(1), g%corner%y, g%corner%tag

  ! LASTPRIVATE: the last iteration's structure and CHARACTER value.
!$omp parallel do lastprivate(h, w)
  do i = 1, n
    h%k = i * i
    h%x = (/ 1, i /)
    h%y = 0.25d0 * i
    h%tag = 'l' // achar(48 + i) // 'x'
    w = 'iter ' // achar(48 + i) // '  '
  end do
!$omp end parallel do
  print '(i4,f6.2,1x,a,1x,a,a)', weight(h), h%y, h%tag, w, '|'

  ! FIRSTPRIVATE and LASTPRIVATE together on a CHARACTER array: the last
  ! iteration starts from the original's bytes.
  cs = (/ 'abcd', 'efgh', 'ijkl' /)
!$omp parallel do firstprivate(cs) lastprivate(cs)
  do i = 1, n
    cs(2) = cs(1)(1:2) // achar(48 + i) // '!'
    cs(1)(4:4) = '#'
  end do
!$omp end parallel do
  print '(3(1x,a))', cs

  ! An array of structures through the sections: the last section's copy.
  do i = 1, 3
    hs(i) = pt(dble(i), (/ 0, 10 * i /), i, 's' // achar(48 + i) // 's')
  end do
!$omp parallel sections firstprivate(hs) lastprivate(hs)
!$omp section
  r(1) = weight(hs(1))
!$omp section
  hs(2)%k = 22
  hs(3)%tag = 'end'
!$omp end parallel sections
  print '(i4,3(i4,1x,a))', r(1), (weight(hs(i)), hs(i)%tag, i = 1, 3)

  ! A type with default initialisation: the PRIVATE copy is set before it
  ! is read; the FIRSTPRIVATE copy is the original's.
  dv%m = 1
  dv%q = 2
  dv%z = 3
!$omp parallel do private(dv)
  do i = 1, n
    dv%m = i
    dv%q = 2 * i
    r(i) = dv%m + dv%q
  end do
!$omp end parallel do
  print '(9i5)', r
!$omp parallel do firstprivate(dv)
  do i = 1, n
    r(i) = dv%m * 10 + dv%q + i
    dv%z = i
  end do
!$omp end parallel do
  print '(9i5)', r
  print '(3i4)', dv%m, dv%q, dv%z

  ! A work-sharing DO in a region: the DO's copies are the region's.
!$omp parallel
!$omp do private(h) lastprivate(w)
  do i = 1, n
    h%k = i + 1
    h%x(2) = 1
    w = repeat(achar(96 + i), 8)
    r(i) = weight(h)
  end do
!$omp end do
!$omp end parallel
  print '(9i5)', r
  print '(a)', w

  ! COPYPRIVATE: the values the SINGLE set reach every thread's copies.
!$omp parallel private(h, w)
!$omp single
  h = pt(0d0, (/ 0, 30 /), 4, 'cpy')
  w = 'single'
!$omp end single copyprivate(h, w)
!$omp do
  do i = 1, n
    r(i) = weight(h) + i + index(w, 'g') * 1000
  end do
!$omp end do
!$omp end parallel
  print '(9i5)', r

  ! THREADPRIVATE: the master's instance copied in, each thread's changed
  ! once by the call and read back by the loop.
  q = sq(100, 'sqsq')
  a = (/ 1, 2, 3 /)
  t = 'master'
!$omp parallel copyin(/tpb/)
  call bump(2)
!$omp do
  do i = 1, n
    r(i) = q%k + a(2) * 10 + index(t, 'B') + len_trim(t) * 1000 + i
  end do
!$omp end do
!$omp end parallel
  print '(9i5)', r
  print '(i4,1x,a,3i3,1x,a)', q%k, q%c, a, t

  d = pt(0d0, (/ 0, 0 /), 5, 'dum')
  da(1) = pt(0d0, (/ 0, 0 /), -7, 'da1')
  da(2) = pt(0d0, (/ 0, 0 /), -8, 'da2')
  cw = '-----'
  cwa = (/ 'a1', 'b2', 'c3' /)
  call dummies(d, da, cw, cwa, n, r)
  print '(9i5)', r
  print '(i4,1x,a,2i4,1x,a,3(1x,a))', d%k, d%tag, da(1)%k, da(2)%k, cw, cwa
end program
