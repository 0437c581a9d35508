integer*4x
integer*4 y
dowhile (x)
enddo
do while (x)
end do
end
