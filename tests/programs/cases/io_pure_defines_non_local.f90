! Internal-file I/O in PURE procedures may define only the procedure's own
! variables: a module or host variable as IOSTAT=, as the internal file of
! a WRITE or as an item of a READ is refused with 2543.
module io_pure_state
  integer :: status
  character(len=8) :: shared
contains
  pure integer function parsed(text)
    character(len=*), intent(in) :: text
    character(len=8) :: own
    integer :: k, ios
    read (text, '(I8)', iostat=ios) k
    write (own, '(I8)', iostat=status) k
    write (shared, '(I8)') k
    read (text, '(I8)') status
    parsed = k + ios + len_trim(own)
  contains
    pure subroutine again()
      read (own, '(I8)') k
    end subroutine
  end function
end module
