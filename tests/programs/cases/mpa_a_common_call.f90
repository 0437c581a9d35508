! COMMON storage that a called subroutine changes, and COMMON REAL(8)
! members with an INTEGER(4) EQUIVALENCEd into the high word of the first:
! reads after the call or the partial write see the new values.
program mpa_a_common_call
  implicit none
  integer :: r(4)
  real(8) :: d(4)
  call run(r)
  print '(4I6)', r
  call halves(d)
  print '(4F8.2)', d
end program

subroutine run(r)
  integer :: r(4)
  integer :: k, m, i
  common /blk/ k, m
  m = 0
  do i = 1, 4
    k = i
    call bump
    r(i) = k + m
  end do
end subroutine

subroutine bump
  integer :: k, m
  common /blk/ k, m
  k = k * 10
  m = m + 1
end subroutine

subroutine halves(d)
  real(8) :: d(4)
  real(8) :: d1, d2
  integer(4) :: iw(2)
  common /pair/ d1, d2
  equivalence (d1, iw)
  d1 = 1.0d0
  d2 = 3.0d0
  d(1) = d1
  iw(2) = 1073741824
  d(2) = d1
  d(3) = d2
  d2 = d1 + d2
  d(4) = d2
end subroutine
