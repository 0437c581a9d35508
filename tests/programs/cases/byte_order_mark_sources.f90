! A UTF-8 byte-order mark before the first line of a source and of an
! INCLUDE file is no source text (editors on Windows write one).
program byte_order_marks
  implicit none
  include 'byte_order_mark_sources.inc'
  integer :: i
  do i = 1, 3
    write (*, '(a, i2, i4)') 'mark', i, i * step
  end do
end program byte_order_marks
