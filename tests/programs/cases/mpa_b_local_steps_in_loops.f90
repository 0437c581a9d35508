! Rewrites of CMCC's local steps inside loop bodies that must keep every
! value: REAL x*0 and x-x with NaN and infinite operands, the negation of a
! zero, copies whose source or EQUIVALENCE partner changes, unused results
! of external functions, widening conversions and REAL(16) constants.
integer function bump(n)
  implicit none
  integer, intent(in) :: n
  integer, save :: calls = 0
  calls = calls + 1
  bump = n + calls
end function bump

program mpa_b_local_steps_in_loops
  implicit none
  interface
    integer function bump(n)
      integer, intent(in) :: n
    end function bump
  end interface
  real :: x(4), p, q, z, nz
  real(16) :: w, s16
  integer :: i, j, t, v, e1, e2, unused
  integer(8) :: k8, wide(3)
  integer, target :: cell
  integer, pointer :: at
  equivalence (e1, e2)
  x = (/ 1.0, -2.0, 0.0, 0.0 /)
  x(3) = huge(1.0)
  x(3) = x(3) * 4.0          ! +Inf
  x(4) = x(3) - x(3)         ! NaN
  cell = 5
  at => cell
  s16 = 0
  do i = 1, 4
    p = x(i) * 0.0
    q = x(i) - x(i)
    z = 0.0
    nz = -z
    write (*, '(i2, 2l2, f5.1)') i, p /= p, q /= q, sign(1.0, nz)
  end do
  do i = 1, 3
    v = cell
    t = v
    at = at + 10          ! changes cell, not the copy in t
    e1 = i
    e2 = t + i            ! the partner of e1 is written after the copy
    unused = bump(i)      ! the call still runs
    j = i * 1000000
    k8 = j                ! INTEGER(4) to INTEGER(8)
    wide(i) = k8 * 4000_8
    w = 2.5_16
    s16 = s16 + (w - 1.0_16) * i
    write (*, '(3i10, i16)') t, e1, cell, wide(i)
  end do
  write (*, '(i4, f8.2)') bump(0), real(s16)
end program mpa_b_local_steps_in_loops
