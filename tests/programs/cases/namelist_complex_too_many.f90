! COMPLEX values beyond an item's elements in NAMELIST input are 190 (once
! a statement) and passed over, also when a repeat count runs past the end
! or the value spans records; the items after them are still read. With
! IOSTAT= the number.
program namelist_complex_too_many
  implicit none
  complex :: z(2)
  integer :: k, i, ios
  namelist /g/ z, k
  do i = 1, 5
    z = (0.0, 0.0)
    k = 0
    read (*, g)
    write (*, '(4F6.2,I3)') z, k
  end do
  k = 0
  read (*, g, iostat=ios)
  write (*, '(2I4)') ios, k
end program
