! Array intrinsics, FORALL and WHERE over derived types of zero size and
! with a CHARACTER(len=0) component: TRANSFER, PACK, SPREAD, RESHAPE,
! CSHIFT and EOSHIFT of their arrays.
program zero_size_array_intrinsics
  type e
    integer :: a(0)
  end type
  type h
    character(len=0) :: s
    integer :: k
  end type
  type(e) :: ee(5), one
  type(h) :: hh(3)
  integer :: i
  forall (i = 1:5) ee(i) = one
  where ((/ .true., .false., .true. /)) hh%k = 1
  hh(2)%k = 2
  forall (i = 1:3) hh(i) = h('', hh(4 - i)%k)
  print *, hh%k
  print *, size(transfer(one, (/ 1 /))), size(transfer(hh(1), (/ 1 /)))
  print *, size(pack(ee, (/ .true., .false., .true., .true., .false. /)))
  print *, size(spread(one, 1, 4)), size(reshape(ee, (/ 1, 5 /)))
  print *, size(cshift(ee, 2)), size(eoshift(hh, 1, h('', 9))), eoshift(hh%k, 1, 9)
end program
