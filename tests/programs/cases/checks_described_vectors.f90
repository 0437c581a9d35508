! Subscript checks (-Hs) of vector subscripts where the vector or the
! subscripted array is POINTER or ALLOCATABLE: each vector element out of
! range is reported, in array statements and in output lists; vectors in
! range (strided pointer vectors, INTEGER(2) ones, scattering assignments,
! input lists) draw no message. Values read out of range are not printed.
program checks_described_vectors
  implicit none
  integer, allocatable :: pa(:), ia(:), m(:,:)
  integer, pointer :: pv(:)
  integer, target :: store(8)
  integer(2), allocatable :: hv(:)
  integer :: pf(4), iv(4), r(4)
  character(len=40) :: line
  allocate (pa(4), ia(4), m(2, 3), hv(2))
  pf = (/ 2, 3, 4, 1 /)
  pa = pf
  iv = (/ 1, 0, 2, 3 /)
  ia = iv
  m = reshape((/ 11, 21, 12, 22, 13, 23 /), (/ 2, 3 /))
  r = pf(ia)
  print *, r(1), r(3:4)
  r = pa(iv)
  print *, r(1), r(3:4)
  print *, sum(pa(ia(3:4)))
  write (line, *) pa(ia)
  ! in range: no messages
  store = (/ 4, 9, 3, 9, 2, 9, 1, 9 /)
  pv => store(1:8:2)
  r = pa(pv)
  print *, r
  hv = (/ 3_2, 1_2 /)
  print *, m(1, hv), m(hv(2:2), 2)
  pa(pv) = (/ 10, 20, 30, 40 /)
  print *, pa
  line = '7 8'
  read (line, *) pa(pv(3:4))
  print *, pa
  ! out of range through the strided pointer vector and in a second dimension
  store(3) = 5
  r = pf(pv)
  print *, r(1), r(3:4)
  hv(1) = 4_2
  r(1:2) = m(1, hv)
  print *, m(2, hv(2:2)), r(2)
end program checks_described_vectors
