module toklist
  implicit none
  private
  integer, parameter, public :: toklen = 32
  type, public :: token
     character(len=toklen) :: text = ''
     integer :: kind = 0          ! 1 word, 2 integer, 3 real, 4 punct
     integer :: col = 0
  end type token
  type, public :: tokbag
     type(token), pointer :: t(:) => null()
     integer :: n = 0
     integer :: grows = 0
  end type tokbag
  character(len=*), parameter :: seps = ' ,;' // char(9)
  character(len=*), parameter :: punct = '()=+*'
  public :: tokenize, bag_free, push, classify, numeric_value
contains
  subroutine push(bag, tk)
    type(tokbag), intent(inout) :: bag
    type(token), intent(in) :: tk
    type(token), pointer :: tmp(:)
    integer :: cap
    if (.not. associated(bag%t)) then
       allocate(bag%t(2))
    else if (bag%n == size(bag%t)) then
       cap = 2 * size(bag%t)
       allocate(tmp(cap))
       tmp(1:bag%n) = bag%t(1:bag%n)
       deallocate(bag%t)
       bag%t => tmp
       bag%grows = bag%grows + 1
    end if
    bag%n = bag%n + 1
    bag%t(bag%n) = tk
  end subroutine push

  integer function classify(s) result(k)
    character(len=*), intent(in) :: s
    integer :: ios, iv
    real :: rv
    if (len_trim(s) == 1 .and. index(punct, s(1:1)) > 0) then
       k = 4
       return
    end if
    if (verify(trim(s), '0123456789+-') == 0) then
       read (s, *, iostat=ios) iv
       if (ios == 0) then
          k = 2
          return
       end if
    end if
    if (scan(s(1:1), '0123456789.+-') == 1) then
       read (s, *, iostat=ios) rv
       if (ios == 0) then
          k = 3
          return
       end if
    end if
    k = 1
  end function classify

  subroutine tokenize(line, bag)
    character(len=*), intent(in) :: line
    type(tokbag), intent(inout) :: bag
    integer :: i, j, n, p
    type(token) :: tk
    n = len_trim(line)
    i = 1
    do while (i <= n)
       if (index(seps, line(i:i)) > 0) then
          i = i + 1
          cycle
       end if
       if (index(punct, line(i:i)) > 0) then
          tk = token(line(i:i), 4, i)
          call push(bag, tk)
          i = i + 1
          cycle
       end if
       p = scan(line(i:n), seps // punct)
       if (p == 0) then
          j = n
       else
          j = i + p - 2
       end if
       tk%text = line(i:j)
       tk%col = i
       tk%kind = classify(line(i:j))
       call push(bag, tk)
       i = j + 1
    end do
  end subroutine tokenize

  real(8) function numeric_value(tk) result(x)
    type(token), intent(in) :: tk
    integer :: iv
    select case (tk%kind)
    case (2)
       read (tk%text, '(i32)') iv
       x = iv
    case (3)
       read (tk%text, *) x
    case default
       x = 0.0d0
    end select
  end function numeric_value

  subroutine bag_free(bag)
    type(tokbag), intent(inout) :: bag
    if (associated(bag%t)) deallocate(bag%t)
    bag%n = 0
  end subroutine bag_free
end module toklist
