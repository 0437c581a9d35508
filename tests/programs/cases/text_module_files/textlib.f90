module textlib
  implicit none
  integer, parameter :: keylen = 6
  type record
    character(len=keylen) :: key = '------'
    character(len=10) :: value = ''
    integer :: hits = 0
  end type record
  character(len=*), parameter :: delims = ' ,;'
  character(len=4), parameter :: units(3) = (/ 'mm  ', 'cm  ', 'inch' /)
  type(record), save :: table(4)
  integer, save :: used = 0
contains
  subroutine put(k, v)
    character(len=*), intent(in) :: k, v
    integer :: i
    do i = 1, used
      if (table(i)%key == k) then
        table(i)%value = v
        table(i)%hits = table(i)%hits + 1
        return
      end if
    end do
    used = used + 1
    table(used) = record(k, v, 1)
  end subroutine
  function bracket(s, open) result(r)
    character(len=*), intent(in) :: s, open
    character(len=len(s)+2*len(open)) :: r
    r = open // s // open
  end function
  function first_token(s) result(t)
    character(len=*), intent(in) :: s
    character(len=len(s)) :: t
    integer :: a, e
    a = verify(s, delims)
    t = ''
    if (a == 0) return
    e = scan(s(a:), delims)
    if (e == 0) then
      t = s(a:)
    else
      t = s(a:a+e-2)
    end if
  end function
end module textlib
