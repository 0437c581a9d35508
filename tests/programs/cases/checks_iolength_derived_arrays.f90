! Under the run-time checks the items of INQUIRE (IOLENGTH=) go one call
! at a time: an array of derived type counts its elements' storage, as an
! unformatted WRITE of it transfers, whole, sectioned or of run-time shape,
! also after such transfers.
program checks_iolength_derived_arrays
  implicit none
  type inner
    character(len=2) :: code
    integer(2) :: n
  end type
  type rec
    integer :: id
    character(len=8) :: name
    real :: v(2)
    type(inner) :: sub
  end type
  type(rec) :: a(4)
  type(rec), allocatable :: c(:)
  integer :: one, whole, part, dynamic
  a%id = 1
  a%name = 'n'
  a%v(1) = 2.0
  a%v(2) = 3.0
  a%sub = inner('ab', 5_2)
  allocate (c(3))
  open (10, file='checks_iolength_derived_arrays.bin', form='unformatted', status='replace')
  write (10) a(1:3)
  rewind (10)
  read (10) c
  close (10, status='delete')
  inquire (iolength=one) a(1)
  inquire (iolength=whole) a
  inquire (iolength=part) a(2:4:2), one
  inquire (iolength=dynamic) c
  print '(4l2)', whole == 4 * one, part == 2 * one + 4, dynamic == 3 * one, one >= 24
  print '(i3,1x,a,2f4.1,1x,a,i2)', c(3)%id, trim(c(3)%name), c(3)%v, c(3)%sub%code, c(3)%sub%n
end program
