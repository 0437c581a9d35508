module report_fmt
  implicit none
  integer, parameter :: sp = kind(1.0), dp = kind(1.0d0)
  integer, parameter :: nline = 24, width = 72
  character(len=width) :: page(nline)
  integer :: used = 0
contains
  subroutine clear_page()
    page = ' '
    used = 0
  end subroutine clear_page

  subroutine flush_page()
    integer :: i
    do i = 1, used
      write(*,'(a)') trim(page(i))
    end do
    call clear_page()
  end subroutine flush_page

  subroutine put_header(title, cols)
    character(len=*), intent(in) :: title
    character(len=*), intent(in) :: cols(:)
    integer :: pad
    pad = max(0, (width - len_trim(title)) / 2)
    write(page(used+1), '(tr1,a,t60,a)') repeat('=', pad-2), 'page 1'
    write(page(used+2), '(t' // char(48 + min(9, pad/8)) // ',a)') title
    write(page(used+3), '(4(a10,:,"|"))') cols
    used = used + 3
  end subroutine put_header

  subroutine put_rows(names, vals, counts)
    character(len=*), intent(in) :: names(:)
    real(dp), intent(in) :: vals(:)
    integer, intent(in) :: counts(:)
    integer :: k
    write(page(used+1:used+size(names)), '(a8,sp,f9.3,ss,i6,tl12,"<",t30,1p,e12.4,0p,tr2,g12.5)') &
         (names(k), vals(k), counts(k), vals(k)*1.0e3_dp, vals(k), k = 1, size(names))
    used = used + size(names)
  end subroutine put_rows
end module report_fmt
