! Derived types whose components are of the other kinds (INTEGER(1),
! INTEGER(2), INTEGER(8), REAL(8), COMPLEX(4) and COMPLEX(8), LOGICAL(1)),
! generics resolved by those kinds, component arithmetic mixing them, and
! their formatted output.
module kind_records
  implicit none
  type sample
    integer(1) :: flag
    integer(2) :: channel
    integer(8) :: stamp
    real(8) :: value
    complex :: phase
    complex(8) :: response
    logical(1) :: valid
  end type sample
  interface widen
    module procedure widen1, widen2, widen8
  end interface
  interface magnitude
    module procedure mag4, mag8
  end interface
contains
  integer function widen1(k)
    integer(1), intent(in) :: k
    widen1 = 1000 + k
  end function widen1
  integer function widen2(k)
    integer(2), intent(in) :: k
    widen2 = 2000 + k
  end function widen2
  integer function widen8(k)
    integer(8), intent(in) :: k
    widen8 = int(mod(k, 1000_8)) + 8000
  end function widen8
  real function mag4(z)
    complex, intent(in) :: z
    mag4 = abs(z)
  end function mag4
  real(8) function mag8(z)
    complex(8), intent(in) :: z
    mag8 = abs(z)
  end function mag8
end module kind_records

program kind_records_main
  use kind_records
  implicit none
  type(sample) :: s(4)
  integer :: i
  integer(8) :: total

  do i = 1, 4
    s(i)%flag = int(i - 3, 1)
    s(i)%channel = int(300 * i, 2)
    s(i)%stamp = 5000000000_8 * i + i
    s(i)%value = 1d0 / i
    s(i)%phase = cmplx(real(i), -real(i) / 2.0)
    s(i)%response = cmplx(3d0 * i, 4d0 * i, kind=8)
    s(i)%valid = mod(i, 2) == 0
  end do
  write (*, '(4i5)') s%flag
  write (*, '(4i6)') s%channel
  write (*, '(2i14)') s%stamp
  write (*, '(4f9.4)') s%value
  write (*, '(4(f5.1,f6.2))') s%phase
  write (*, '(2(f6.1,f6.1))') s%response
  write (*, '(4l2)') s%valid
  write (*, '(a,3i6)') 'widen', widen(s(1)%flag), widen(s(2)%channel), widen(s(3)%stamp)
  write (*, '(a,f8.4,f10.4)') 'magnitudes', magnitude(s(2)%phase), magnitude(s(4)%response)
  total = sum(s%stamp) + sum(int(s%channel, 8)) + sum(int(s%flag, 8))
  write (*, '(a,i0)') 'total ', total
  s%value = s%value * real(s%response)
  write (*, '(a,4f8.3)') 'scaled', s%value
  s(2:3)%phase = s(2:3)%phase * conjg(s(1:2)%phase)
  write (*, '(a,4f8.3)') 'phases', s(2:3)%phase
  write (*, '(a,2i6)') 'max channel of valid', maxval(s%channel, mask=logical(s%valid)), &
       count(logical(s%valid))
  s%flag = s%flag * 40_1
  write (*, '(a,4i5)') 'flags*40', s%flag
end program kind_records_main
